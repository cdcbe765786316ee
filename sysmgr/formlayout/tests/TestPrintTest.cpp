// The designers' test prints on the sample tables of an installed data root, written to PDF and
// read back with pdftotext.
#include "LayoutStore.h"
#include "ExportedText.h"
#include "TestPrint.h"

#include "PdfReader.h"
#include "ModuleFixture.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Field.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "report/Run.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <functional>

using namespace tamdesk;
using namespace tamdesk::formlayout;
using report::test::findWord;
using report::test::pdfInfo;
using report::test::pdfPageTexts;
using report::test::pdfWords;

namespace {

// Each test gets a fresh installation, with company 1's folder and the data root opened as two
// databases that share one owner.
class TestPrintTest : public tamdesk::test::ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
        company.setPath(companyFolder(1));
        company.open();
        dataRoot.setPath(this->ModuleFixture::dataRoot());
        dataRoot.open();
    }

    // Arguments for a test print: both databases, company 1, a language (10 unless given) and a
    // fixed clock at noon on 2026-03-01, so date-dependent figures do not change from run to run.
    TestPrintData data(int language = 10)
    {
        return {dataRoot, company, 1, language, QDateTime(QDate(2026, 3, 1), QTime(12, 0))};
    }

    // Runs the report into print.pdf in the data root, which each call overwrites, expects a
    // completed run and returns the file's path.
    QString pdf(report::ReportDefinition& report)
    {
        const QString file = QString::fromStdString((this->ModuleFixture::dataRoot() / "print.pdf").string());
        const auto outcome = report::runToPdf(report, file);
        EXPECT_EQ(outcome.result.status, report::RunStatus::Completed) << outcome.message.toStdString();
        // Kept for a person to look at when TAMDESK_LOOK_DIR names a folder.
        const QString folder = qEnvironmentVariable("TAMDESK_LOOK_DIR");
        // An unset or empty variable keeps nothing; otherwise the copy is named after the current
        // test and replaces an older one.
        if (!folder.isEmpty()) {
            const QString kept = folder + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf";
            QFile::remove(kept);
            QFile::copy(file, kept);
        }
        return file;
    }

    // Keeps only the sample rows of `table` whose `field` is `keep`.
    void keepOnly(const std::string& table, const std::string& field, const std::string& keep)
    {
        // Bookmarks are gathered first and rows removed afterwards; the cursor's scope closes it
        // before the table's write lock is taken.
        std::vector<db::Bookmark> others;
        {
            db::Dataset cursor(dataRoot);
            cursor.setTableName(table);
            cursor.open();
            for (cursor.first(); !cursor.eof(); cursor.next())
                if (cursor[field].asText() != keep)
                    others.push_back(cursor.bookmark());
        }
        dataRoot.lockTableWrite(table);
        db::Table rowsTable(dataRoot, table);
        for (const auto id : others)
            rowsTable.remove(id);
        dataRoot.unlockTableWrite(table);
    }

    // Declared before the two databases, so it is built before them and destroyed after them.
    db::Owner owner;
    db::Database company{owner};
    db::Database dataRoot{owner};
};

} // namespace

// A label stored at position 1.0 inch, line 0.5 inch of the header prints one inch from the left
// edge and half an inch from the top of a Letter page.
TEST_F(TestPrintTest, TheDefaultStatementLayoutPrintsWhereItsUnitsSay)
{
    // Only client C100's rows stay, so a single statement prints.
    keepOnly("testcli", "Cli_code", "C100");
    FormLayout layout = readLayout(company, statementLayout());
    layout.labels.front().position = 1.0; // "01- Company name", at line 0.5
    // Saved and read back, so the print uses the layout as stored.
    saveLayout(company, statementLayout(), layout);

    StatementTestPrint print(data(), readLayout(company, statementLayout()), readPage(company, statementLayout()));
    const QString file = pdf(print.report());
    const auto info = pdfInfo(file);
    EXPECT_EQ(info.pages, 1);
    // 612 x 792 points is a Letter page of 8.5 x 11 inches at 72 points per inch.
    EXPECT_EQ(info.pageSize, QSizeF(612, 792));
    const auto words = pdfWords(file);
    const auto name = findWord(words, "Test");
    // 1.0 inch x 72 = 72 points from the left edge.
    EXPECT_NEAR(name.box.left(), 72.0, 1.0);
    // The word's box starts at the top of the font's ascent, just under the label's top.
    EXPECT_NEAR(name.box.top(), 36.0, 3.0);
    // Not above the label's top at 0.5 x 72 = 36 points by more than half a point.
    EXPECT_GE(name.box.top(), 36.0 - 0.5);
    const auto client = findWord(words, "Boulangerie");
    // 0.8 inch x 72 = 57.6 points from the left, 2.0 inches x 72 = 144 points from the top.
    EXPECT_NEAR(client.box.left(), 0.8 * 72, 1.0);
    EXPECT_NEAR(client.box.top(), 2.0 * 72, 3.0);
}

TEST_F(TestPrintTest, StatementFiguresAgingAndInterestOnAFixedClock)
{
    keepOnly("testcli", "Cli_code", "C100");
    // A layout built in code and never saved: reference, balance and interest for each row, then
    // each footer figure after a short label that the text search below keys on.
    FormLayout layout;
    const auto footer = [&](const char* text, double position) {
        layout.labels.push_back({text, Section::Footer, 0.2, position, LabelFont{}});
    };
    layout.labels.push_back({"19- Transaction reference", Section::Detail, 0, 0.5, LabelFont{}});
    layout.labels.push_back({"23- Transaction balance", Section::Detail, 0, 3.0, LabelFont{0, 10, 96}});
    layout.labels.push_back({"32- Interest amount", Section::Detail, 0, 5.0, LabelFont{}});
    footer("P1:", 0.2);
    footer("26- Aging period 1", 0.6);
    footer("P2:", 1.6);
    footer("27- Aging period 2", 2.0);
    footer("P3:", 3.2);
    footer("28- Aging period 3", 3.6);
    footer("T:", 4.8);
    footer("31- Statement total", 5.1);
    footer("I:", 6.5);
    footer("33- Total interest", 6.8);
    StatementTestPrint print(data(), layout, readPage(company, statementLayout()));
    // Page texts are joined and their white space collapsed, so labels and figures read as one
    // line.
    const QString text = pdfPageTexts(pdf(print.report())).join('\n').simplified();
    // Invoice 1001 and its payment age from 2025-12-05 (86 days: period 3) and cancel out; invoice
    // 1017 is 40 days old (period 2) and 10.5 days overdue: 1850.75 x 10 % / 365 x 10.5 = 5.32.
    EXPECT_TRUE(text.contains(QRegularExpression("P1: 0[.,]00 P2: 1,850[.,]75 P3: 0[.,]00 T: 1,850[.,]75 I: 5[.,]32")))
        << text.toStdString();
    // Rows read reference, balance, interest: 1001 at 1,230.25, its payment bringing it to 0.00,
    // neither with interest, then 1017 with 5.32.
    EXPECT_TRUE(text.contains(QRegularExpression("1001 1,230[.,]25 0[.,]00 1001 0[.,]00 0[.,]00 1017 1,850[.,]75 5[.,]32")))
        << text.toStdString();
}

TEST_F(TestPrintTest, ChequesOnePagePerPayeeWithNumbersAndAmountsInWords)
{
    // The stored cheque layout and page, printed over the installed sample cheque rows.
    ChequeTestPrint print(data(), readLayout(company, chequeLayout()), readPage(company, chequeLayout()));
    const QString file = pdf(print.report());
    const QStringList pages = pdfPageTexts(file);
    // Two payees, so two pages: Office Supply Depot first, then Quincaillerie Laval inc.
    ASSERT_EQ(pages.size(), 2);
    const QString office = pages[0].simplified();
    const QString laval = pages[1].simplified();
    EXPECT_TRUE(office.contains("Office Supply Depot")) << office.toStdString();
    EXPECT_TRUE(office.contains("1002")); // the number of its first line
    EXPECT_TRUE(office.contains("Two Hundred and Sixty Eight Dollars and 45 Cents")) << office.toStdString();
    EXPECT_TRUE(laval.contains("Quincaillerie Laval inc."));
    EXPECT_TRUE(laval.contains("1000")); // the control record's next cheque number
    EXPECT_TRUE(laval.contains("One Thousand Nine Hundred and Twenty Dollars and 75 Cents")) << laval.toStdString();
    // Both of Laval's invoice references print on its own cheque and not on the other payee's.
    EXPECT_TRUE(laval.contains("F-20931") && laval.contains("F-21044"));
    EXPECT_FALSE(office.contains("F-20931"));

    // The same print with another language value, where Laval's amount must be spelled out in
    // French.
    ChequeTestPrint french(data(21062), readLayout(company, chequeLayout()), readPage(company, chequeLayout()));
    EXPECT_TRUE(pdfPageTexts(pdf(french.report()))[1].simplified().contains(
        "Mille Neuf Cents Vingt Dollars et 75 Cents"));
}

TEST_F(TestPrintTest, AChequeOfTenMillionIsRefusedBeforeAnythingPrints)
{
    // Added through the fixture by the data root's path, outside the open dataRoot database, whose
    // catalogue is then invalidated.
    insertRow(this->ModuleFixture::dataRoot(), "tstcheque",
              {{"Cheque_nom", "Zed Holdings"}, {"Cheque_montant", db::Money::fromText("10000000.00")},
               {"Cheque_esc", db::Money()}});
    dataRoot.catalogue().invalidate();
    try {
        // The constructor itself must refuse: reaching the next line without a throw fails the
        // test.
        ChequeTestPrint print(data(), readLayout(company, chequeLayout()), readPage(company, chequeLayout()));
        FAIL() << "printed";
    } catch (const CannotPrint& refusal) {
        // The refusal shows the amount with its thousands separators.
        EXPECT_TRUE(refusal.message.contains("10,000,000")) << refusal.message.toStdString();
    }
}

// A page that cannot hold a page (no length, here) is refused by each test print, naming its
// form, before anything is read or printed.
TEST_F(TestPrintTest, APageThatCannotHoldAPageIsRefusedByEveryTestPrint)
{
    // The first size, the form length, is 0; the others are nonzero.
    const PageSizes noLength{0, 8.5, 1, 1, 1};
    TestPrintData quotes = data();
    // Document type 3 is the one the refusal names "quote".
    quotes.documentType = 3;
    // Each print gets an empty layout, so the refusal must come from the page sizes alone.
    const std::pair<std::function<void()>, const char*> prints[] = {
        {[&] { StatementTestPrint(data(), {}, noLength); }, "statement"},
        {[&] { ChequeTestPrint(data(), {}, noLength); }, "cheque"},
        {[&] { DocumentTestPrint(quotes, {}, noLength); }, "quote"},
    };
    for (const auto& [print, form] : prints) {
        SCOPED_TRACE(form);
        try {
            print();
            ADD_FAILURE() << "printed";
        } catch (const CannotPrint& refusal) {
            // Compared whole, with the form's name put in place of %1.
            EXPECT_EQ(refusal.message,
                      QStringLiteral("The %1 format cannot be printed: the form length must be more than 0.").arg(form));
        }
    }
}

TEST_F(TestPrintTest, AnOrderLayoutPrintsOnePagePerSampleDocument)
{
    FormLayout layout;
    layout.labels = {{"01- Document number", Section::Header, 0.5, 0.5, LabelFont{}},
                     {"07- Client name", Section::Header, 0.8, 0.5, LabelFont{}},
                     {"46- Salesrep name", Section::Header, 1.1, 0.5, LabelFont{}},
                     {"49- Line description", Section::Detail, 0, 0.5, LabelFont{}},
                     {"67- Product unit measure", Section::Detail, 0, 4.0, LabelFont{}},
                     {"29- Comments", Section::Footer, 0.1, 0.5, LabelFont{}}};
    saveLayout(company, documentLayout(2), layout);
    DocumentTestPrint print(data(), readLayout(company, documentLayout(2)), readPage(company, documentLayout(2)));
    const QStringList pages = pdfPageTexts(pdf(print.report()));
    const auto headers = rows(this->ModuleFixture::dataRoot(), "tstfahdr");
    // One page for each row of the sample header table tstfahdr, in the same order.
    ASSERT_EQ(pages.size(), int(headers.size()));
    for (std::size_t i = 0; i < headers.size(); ++i) {
        const QString page = pages[int(i)].simplified();
        SCOPED_TRACE(page.toStdString());
        EXPECT_TRUE(page.contains(QString::fromStdString(headers[i].at("Fahdr_invoice").toText())));
    }
    EXPECT_TRUE(pages[0].contains("Boulangerie Saint-Denis"));
}

// Statements and documents each fill a page here; the page footer shows the figures of the client
// or document printed above it, not those of the next one, read before the page ended.
TEST_F(TestPrintTest, EachPageFooterShowsTheFiguresOfItsOwnClientOrDocument)
{
    // Letter length and width, with the other sizes set so that each client or document fills its
    // page.
    const PageSizes tall{11, 8.5, 7, 1, 1};
    FormLayout statement;
    statement.labels = {{"09- Client name", Section::Header, 0.5, 0.5, LabelFont{}},
                        {"19- Transaction reference", Section::Detail, 0, 0.5, LabelFont{}},
                        {"08- Client code", Section::Footer, 0.2, 0.5, LabelFont{}},
                        {"31- Statement total", Section::Footer, 0.2, 3.0, LabelFont{}}};
    StatementTestPrint statements(data(), statement, tall);
    FormLayout document;
    document.labels = {{"07- Client name", Section::Header, 0.5, 0.5, LabelFont{}},
                       {"01- Document number", Section::Footer, 0.2, 0.5, LabelFont{}},
                       {"28- Grand total", Section::Footer, 0.2, 3.0, LabelFont{}}};
    DocumentTestPrint documents(data(), document, tall);

    struct Case {
        report::ReportDefinition& report;
        std::vector<const char*> pages; // the client, then the footer's figures
    };
    const Case cases[] = {
        {statements.report(), {"Boulangerie C100 1,850.75", "Northern C200 3,205.40", "Maritime C300 0.00"}},
        {documents.report(), {"Boulangerie 1017 1,850.81", "Northern 1018 479.69", "Maritime 1019 960.50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report.name.toStdString());
        const QStringList pages = pdfPageTexts(pdf(c.report));
        ASSERT_EQ(pages.size(), int(c.pages.size()));
        for (std::size_t n = 0; n < c.pages.size(); ++n) {
            const QStringList words = pages[int(n)].simplified().split(' ');
            // The first word plus the last two, e.g. "Boulangerie" + "C100 1,850.75".
            const QString seen = words.first() + ' ' + words.mid(words.size() - 2).join(' ');
            EXPECT_EQ(seen, c.pages[n]) << pages[int(n)].toStdString();
        }
    }
}

// The picture stored with a statement layout prints in the header; a picture that cannot be read
// leaves the rest of the layout printing.
TEST_F(TestPrintTest, TheStoredPicturePrintsAndABrokenOneIsLeftOut)
{
    keepOnly("testcli", "Cli_code", "C100");
    // A small solid-green image saved as PNG bytes in memory, to be stored with the layout.
    QImage image(96, 48, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    // Saves a statement layout with `picture` in its header, prints it, checks the client name
    // still prints and returns how many images the PDF holds.
    const auto imagesPrinted = [&](const QByteArray& picture) {
        FormLayout layout;
        layout.labels = {{"09- Client name", Section::Header, 1.0, 0.5, LabelFont{}}};
        layout.picture = LayoutPicture{0.25, 5.0, "logo.png", picture};
        saveLayout(company, statementLayout(), layout);
        StatementTestPrint print(data(), readLayout(company, statementLayout()), readPage(company, statementLayout()));
        const QString file = pdf(print.report());
        EXPECT_TRUE(pdfPageTexts(file).join(' ').contains("Boulangerie Saint-Denis"));
        return tamdesk::test::pdfImageCount(file);
    };
    EXPECT_EQ(imagesPrinted(png), 1);
    // Bytes that are no image leave the picture out while the label still prints.
    EXPECT_EQ(imagesPrinted("not a picture"), 0);
}
