// Saved documents printed on their company's layouts, written to PDF and read back with pdftotext
// and pdfinfo, on both storages.
#include "DocumentFixture.h"
#include "ExportedText.h"
#include "PrintDocument.h"

#include "LayoutStore.h"
#include "PdfReader.h"

#include "db/Catalogue.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "kit/ReportDialogs.h"
#include "preview/Printing.h"
#include "ui/DialogResponder.h"


#include <QBuffer>
#include <QImage>

using namespace tamdesk;
using namespace tamdesk::docprint;
using namespace tamdesk::docprint::test;
using report::test::pdfInfo;
using report::test::pdfWords;

namespace {

class DocumentPrintTest : public DocumentFixture {};

std::vector<Line> widgets(int count)
{
    return std::vector<Line>(std::size_t(count), Line{"AB ", "X1", "Widget", 1, 1, 50, "50.00"});
}

// The pages of a print that hold a text.
std::vector<int> pagesWith(const QStringList& pages, const QString& text)
{
    std::vector<int> found;
    for (int page = 0; page < pages.size(); ++page)
        if (pages[page].contains(text))
            found.push_back(page + 1);
    return found;
}

// The words printed on the same line as a word (their tops within a point of its own).
QStringList lineOf(const QString& pdf, const QString& word)
{
    const auto words = pdfWords(pdf);
    const auto anchor = report::test::findWord(words, word);
    QStringList line;
    for (const auto& other : words)
        if (other.page == anchor.page && std::abs(other.box.top() - anchor.box.top()) < 1.0)
            line << other.text;
    return line;
}

QByteArray pngPicture()
{
    QImage image(96, 48, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

TEST_F(DocumentPrintTest, AnInvoicePrintsItsHeaderLinesAndTotalsOnItsLayout)
{
    insertDocument(1, "100", "ABC", twoWidgetsAndANote);
    addLabels(1, {{"Thank you", 'F', 1.0, 0.5}, {"50- Quantity ordered", 'D', 0.3, 3.3}, {"67- Unit", 'D', 0, 7.5}});

    const QString pdf = printToPdf({1, "100"});
    const auto info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_EQ(info.pageSize, QSizeF(612, 792));
    const QString page = pageTexts(pdf).value(0);
    for (const char* printed : {"INVOICE", "Number: 100", "Acme Ltd", "12 Main Street", "Moncton", "REP1",
                                "Due on receipt", "Widget", "Delivered to the back door", "Fragile", "Thank you"})
        EXPECT_TRUE(page.contains(printed)) << printed << " in: " << page.toStdString();
    // The item's line: code, description, quantities, the price with three decimals, the total and
    // the product's unit.
    EXPECT_EQ(lineOf(pdf, "X1"), (QStringList{"X1", "Widget", "2", "2", "50.000", "100.00", "EA"}));
    // A text line prints its description alone.
    EXPECT_EQ(lineOf(pdf, "Delivered"), (QStringList{"Delivered", "to", "the", "back", "door"}));
    EXPECT_EQ(lineOf(pdf, "Total"), (QStringList{"Total", "115.56"}));
    EXPECT_EQ(lineOf(pdf, "GST/HST"), (QStringList{"GST/HST", "7.00"}));
    EXPECT_EQ(lineOf(pdf, "PST/QST"), (QStringList{"PST/QST", "8.56"}));
}

// The terms print as the data root keeps them for every company: terms added through their
// maintenance print, and the company folder's own copy of the table, made with the company, is
// never read.
TEST_F(DocumentPrintTest, TheTermsPrintAsTheDataRootKeepsThem)
{
    insertRow(dataRoot(), "dwpelts", {{"Dwpelts_code", 7}, {"Dwpelts_desc", "Net 45 days"}, {"Dwpelts_days", 45}});
    insertRow(company(), "dwpelts", {{"Dwpelts_code", 8}, {"Dwpelts_desc", "Net 60 days"}, {"Dwpelts_days", 60}});
    struct Case {
        std::int64_t terms;
        const char* number;
        const char* printed;
        const char* notPrinted;
    };
    const Case cases[] = {{7, "107", "Net 45 days", nullptr}, {8, "108", nullptr, "Net 60 days"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terms);
        insertDocument(1, c.number, "ABC", twoWidgetsAndANote, "115.56", c.terms);
        const QString page = pageTexts(printToPdf({1, c.number})).value(0);
        ASSERT_TRUE(page.contains("Number: " + QString(c.number))) << page.toStdString();
        if (c.printed) {
            EXPECT_TRUE(page.contains(c.printed)) << page.toStdString();
        }
        if (c.notPrinted) {
            EXPECT_FALSE(page.contains(c.notPrinted)) << page.toStdString();
        }
    }
}

// A line with nothing ordered prints as a text line does, whatever it says was shipped: its codes and
// description, none of its figures.
TEST_F(DocumentPrintTest, ALineWithNothingOrderedPrintsWithoutItsFigures)
{
    insertDocument(1, "101", "ABC", {{"AB ", "X1", "Widget", 0, 3, 20, "60.00"}});
    EXPECT_EQ(lineOf(printToPdf({1, "101"}), "X1"), (QStringList{"X1", "Widget"}));
}

// Sixty lines take three pages: the header section tops every page with the picture, the footer
// section ends every page, and the totals print on the page of the last line only.
TEST_F(DocumentPrintTest, ALongDocumentRepeatsItsHeaderAndPrintsItsTotalsOnTheLastPage)
{
    insertDocument(1, "100", "ABC", widgets(60));
    const formlayout::LayoutSet set = formlayout::documentLayout(1);
    formlayout::FormLayout layout = formlayout::readLayout(books, set);
    layout.labels.push_back({"Thank you", formlayout::Section::Footer, 1.0, 0.5, formlayout::LabelFont{}});
    layout.picture = formlayout::LayoutPicture{0.25, 3.5, "logo.png", pngPicture()};
    formlayout::saveLayout(books, set, layout);

    const QString pdf = printToPdf({1, "100"});
    const QStringList pages = pageTexts(pdf);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pagesWith(pages, "Number: 100"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pagesWith(pages, "Thank you"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pagesWith(pages, "115.56"), std::vector<int>{3});
    EXPECT_EQ(pagesWith(pages, "8.56"), std::vector<int>{3});
    EXPECT_EQ(pagesWith(pages, "100.00"), std::vector<int>{3}) << "the sub-total";
    EXPECT_EQ(pages.join(' ').count("Widget"), 60);
    EXPECT_EQ(tamdesk::test::pdfImageCount(pdf), 3);
}

// A picture row that an older designer left in the detail band still prints the picture in the
// page header, once per page, and never the "~" itself.
TEST_F(DocumentPrintTest, APictureRowInTheDetailBandPrintsThePictureInTheHeader)
{
    insertDocument(1, "100", "ABC", twoWidgetsAndANote);
    const formlayout::LayoutSet set = formlayout::documentLayout(1);
    formlayout::FormLayout layout = formlayout::readLayout(books, set);
    layout.picture = formlayout::LayoutPicture{0.25, 3.5, "logo.png", pngPicture()};
    formlayout::saveLayout(books, set, layout);
    db::Dataset rows(books);
    rows.setTableName(set.rows.toStdString());
    rows.open();
    ASSERT_TRUE(rows.locate("Fafrm_field", {db::Value("~")}));
    rows.edit();
    rows.field("Fafrm_band").setAsText("D");
    rows.post();
    rows.close();

    DocumentPrint print(place(), {1, "100"});
    EXPECT_NE(print.report().pageHeader().item("LayoutPicture"), nullptr);
    const QString pdf = printToPdf({1, "100"});
    EXPECT_EQ(tamdesk::test::pdfImageCount(pdf), 1);
    EXPECT_FALSE(pageTexts(pdf).join(' ').contains(u'~'));
}

TEST_F(DocumentPrintTest, EachCopyIsTheWholeDocumentWithItsTotalsOnItsLastPage)
{
    insertDocument(1, "100", "ABC", widgets(60));
    const QStringList pages = pageTexts(printToPdf({1, "100"}, 3));
    ASSERT_EQ(pages.size(), 9);
    EXPECT_EQ(pagesWith(pages, "115.56"), (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(pages.join(' ').count("Widget"), 180);

    insertDocument(1, "102", "ABC", twoWidgetsAndANote);
    EXPECT_EQ(pagesWith(pageTexts(printToPdf({1, "102"}, 3, "short")), "115.56"), (std::vector<int>{1, 2, 3}));
}

TEST_F(DocumentPrintTest, APageWiderThanLetterPrintsLandscape)
{
    insertDocument(1, "100", "ABC", twoWidgetsAndANote);
    const struct {
        double length;
        double width;
        QSizeF points;
    } cases[] = {{8.5, 11, {792, 612}}, {11, 8.5, {612, 792}}};
    for (const auto& c : cases) {
        setPage(1, c.length, c.width);
        const QString pdf = printToPdf({1, "100"});
        EXPECT_EQ(pdfInfo(pdf).pageSize, c.points) << c.width;
        EXPECT_TRUE(pageTexts(pdf).value(0).contains("115.56")) << c.width;
    }
}

TEST_F(DocumentPrintTest, AClientOfTheSecondLanguageGetsTheProductsSecondDescription)
{
    const std::vector<Line> lines = {{"AB ", "X1", "Widget", 1, 1, 50, "50.00"},
                                     {"AB ", "X1", "Widget, blue", 1, 1, 50, "50.00"}};
    insertDocument(1, "100", "QC", lines);
    insertDocument(1, "101", "ABC", lines);
    const QString french = pageTexts(printToPdf({1, "100"}, 1, "french")).value(0);
    EXPECT_TRUE(french.contains("X1 Gadget")) << french.toStdString();
    EXPECT_TRUE(french.contains("X1 Widget, blue")) << french.toStdString();
    const QString english = pageTexts(printToPdf({1, "101"}, 1, "english")).value(0);
    EXPECT_TRUE(english.contains("X1 Widget 1")) << english.toStdString();
    EXPECT_FALSE(english.contains("Gadget"));
}

// The type is part of the key: order 40 prints on the order layout, not invoice 40. A company from
// before the font and picture tables gets them made, and its labels print in the default font.
TEST_F(DocumentPrintTest, AnOrderPrintsOnTheOrderLayout)
{
    insertDocument(1, "40", "QC", twoWidgetsAndANote);
    insertDocument(2, "40", "ABC", twoWidgetsAndANote);
    const formlayout::LayoutSet orders = formlayout::documentLayout(2);
    books.catalogue().drop(orders.fonts.toStdString());
    ASSERT_FALSE(books.catalogue().exists(orders.picture.toStdString()));
    const QString page = pageTexts(printToPdf({2, "40"})).value(0);
    EXPECT_TRUE(page.contains("ORDER")) << page.toStdString();
    EXPECT_TRUE(page.contains("Acme Ltd"));
    EXPECT_FALSE(page.contains("INVOICE"));
    EXPECT_FALSE(page.contains("Bouchard"));
    EXPECT_TRUE(books.catalogue().exists(orders.fonts.toStdString()));
    EXPECT_TRUE(books.catalogue().exists(orders.picture.toStdString()));
}

TEST_F(DocumentPrintTest, ADocumentNotOnFileIsNotPrinted)
{
    insertDocument(2, "40", "ABC", twoWidgetsAndANote);
    for (const DocumentKey& missing : {DocumentKey{1, "40"}, DocumentKey{2, "41"}, DocumentKey{4, "40"}}) {
        EXPECT_FALSE(documentOnFile(books, missing)) << missing.type << "/" << missing.number.toStdString();
        try {
            DocumentPrint print(place(), missing);
            ADD_FAILURE() << "printed " << missing.type << "/" << missing.number.toStdString();
        } catch (const DocumentNotPrinted& refusal) {
            EXPECT_EQ(refusal.message, "Document " + missing.number + " is not on file.");
        }
    }
    EXPECT_TRUE(documentOnFile(books, {2, "40"}));
}

// Without a printer the user is offered a PDF file; "Print document" unchecked skips one print.
TEST_F(DocumentPrintTest, ThePrintAfterASave)
{
    if (!report::printerNames().isEmpty())
        GTEST_SKIP() << "this machine has printers";
    insertDocument(1, "100", "ABC", twoWidgetsAndANote);
    kit::ReportDialogs dialogs;
    ui::ScriptedResponder responder;
    const QString pdf = QString::fromStdString((dataDrive() / "instead.pdf").string());

    bool printChecked = false;
    EXPECT_EQ(printSavedDocument(printChecked, place(), {1, "100"}, 2, dialogs), "");
    EXPECT_TRUE(printChecked) << "checked again for the next document";
    EXPECT_TRUE(responder.requests().empty()) << "nothing printed";

    responder.thenFile(pdf);
    EXPECT_EQ(printSavedDocument(printChecked, place(), {1, "100"}, 2, dialogs), "");
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].kind, ui::DialogRequest::Kind::SaveFile);
    EXPECT_EQ(pagesWith(pageTexts(pdf), "115.56"), (std::vector<int>{1, 2}));

    const QString told = printSavedDocument(printChecked, place(), {1, "999"}, 1, dialogs);
    EXPECT_EQ(told, "Document 999 is saved, but it could not be printed:\nDocument 999 is not on file.");
    EXPECT_TRUE(printChecked);
    EXPECT_EQ(responder.requests().size(), 1u) << "no printer or file asked for a document not on file";

    // A layout whose page cannot hold a page prints nothing and says why; the document stays saved.
    setPage(1, 0, 8.5);
    EXPECT_EQ(printSavedDocument(printChecked, place(), {1, "100"}, 1, dialogs),
              "Document 100 is saved, but it could not be printed:\n"
              "The invoice format cannot be printed: the form length must be more than 0.");
    EXPECT_EQ(responder.requests().size(), 1u) << "no printer or file asked for a page of no length";
}
