/*
 * Gives the document printing tests their shared data and helpers. SetUp writes the clients,
 * salesrep and product, then opens the company's books and the data root, which place() hands to
 * each print. insertDocument writes a header and its lines into fahdr and fadet. addLabels and
 * setPage read the installed layout from the books, change it and save it back. printToPdf runs a
 * DocumentPrint into a PDF under the data drive, which pageTexts reads.
 */
#include "DocumentFixture.h"

#include "LayoutStore.h"
#include "PdfReader.h"

#include "report/Run.h"

#include <QFile>
#include <QRegularExpression>

namespace tamdesk::docprint::test {

void DocumentFixture::SetUp()
{
    LedgerFixture::SetUp();
    // The base SetUp can skip the test; returning here writes no rows and opens nothing.
    if (IsSkipped())
        return;
    // ABC has language 1 and QC language 2, so QC's unedited product lines print the second
    // description, Gadget.
    insertRow(company(), "cli",
              {{"Cli_code", "ABC"}, {"Cli_name", "Acme Ltd"}, {"Cli_adr1", "12 Main Street"},
               {"Cli_city", "Moncton"}, {"Cli_language", "1"}});
    insertRow(company(), "cli", {{"Cli_code", "QC"}, {"Cli_name", "Bouchard Inc"}, {"Cli_language", "2"}});
    insertRow(company(), "slsm", {{"Slsm_code", "REP1"}, {"Slsm_nom", "Marie Roy"}});
    insertRow(company(), "ivprod",
              {{"Ivprod_line_code", "AB "}, {"Ivprod_item_code", "X1"}, {"Ivprod_desc_1", "Widget"},
               {"Ivprod_desc_2", "Gadget"}, {"Ivprod_um", "EA"}});
    books.setPath(company());
    books.open();
    root.setPath(dataRoot());
    root.open();
}

void DocumentFixture::insertDocument(int type, const char* number, const char* client, const std::vector<Line>& lines,
                                     const char* grandTotal, std::int64_t terms)
{
    // The type is written as its text, so type 2 gives "2" in the header and in each line.
    const std::string doc = std::to_string(type);
    // The default grand total of 115.56 is the 100.00 total plus the 7.00 and 8.56 taxes.
    insertRow(company(), "fahdr",
              {{"Fahdr_doc", doc},
               {"Fahdr_invoice", number},
               {"Fahdr_client", client},
               {"Fahdr_date", db::Date(2026, 3, 14)},
               {"Fahdr_slsm", "REP1"},
               {"Fahdr_terms", terms},
               {"Fahdr_total", money("100.00")},
               {"Fahdr_tax1", money("7.00")},
               {"Fahdr_tax2", money("8.56")},
               {"Fahdr_g_total", money(grandTotal)},
               {"Fahdr_memo", "Fragile"}});
    for (const Line& line : lines)
        insertRow(company(), "fadet",
                  {{"Fadet_doc", doc},
                   {"Fadet_invoice", number},
                   {"Fadet_line_code", line.lineCode},
                   {"Fadet_item_code", line.itemCode},
                   {"Fadet_desc", line.desc},
                   {"Fadet_qty_order", line.qtyOrder},
                   {"Fadet_qty_ship", line.qtyShip},
                   {"Fadet_price", line.price},
                   {"Fadet_total", money(line.total)}});
}

void DocumentFixture::addLabels(int type, const std::vector<std::tuple<const char*, char, double, double>>& labels)
{
    const formlayout::LayoutSet set = formlayout::documentLayout(type);
    formlayout::FormLayout layout = formlayout::readLayout(books, set);
    for (const auto& [text, band, line, position] : labels)
        layout.labels.push_back({text, *formlayout::sectionOfBand(formlayout::FormKind::Document, QString(band)), line,
                                 position, formlayout::LabelFont{}});
    formlayout::saveLayout(books, set, layout);
}

void DocumentFixture::setPage(int type, double length, double width)
{
    const formlayout::LayoutSet set = formlayout::documentLayout(type);
    formlayout::PageSizes page = formlayout::readPage(books, set);
    page.pageLength = length;
    page.pageWidth = width;
    // Length 11 and width 8.5 print as 612 by 792 points; the wider page prints as 792 by 612.
    formlayout::savePage(books, set, page);
}

QString DocumentFixture::printToPdf(const DocumentKey& document, int copies, const char* name)
{
    DocumentPrint print(place(), document, copies);
    const QString file = QString::fromStdString((dataDrive() / (std::string(name) + ".pdf")).string());
    const auto outcome = report::runToPdf(print.report(), file);
    // EXPECT rather than ASSERT: a failed run is recorded, and the path is still returned.
    EXPECT_EQ(outcome.result.status, report::RunStatus::Completed) << outcome.message.toStdString();
    const QString folder = qEnvironmentVariable("TAMDESK_LOOK_DIR");
    if (!folder.isEmpty()) {
        const QString kept = folder + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_"
                             + name + ".pdf";
        // QFile::copy does not overwrite an existing file, so an earlier copy with the same test
        // and name is removed first.
        QFile::remove(kept);
        QFile::copy(file, kept);
    }
    return file;
}

QStringList pageTexts(const QString& pdf)
{
    QStringList pages = report::test::pdfPageTexts(pdf);
    // simplified trims the text and turns each run of blanks and line breaks into one space, so
    // tests can match text such as "X1 Widget 1".
    for (QString& page : pages)
        page = page.simplified();
    return pages;
}

} // namespace tamdesk::docprint::test
