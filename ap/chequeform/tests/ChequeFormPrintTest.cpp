// The list of cheques printed on the company's cheque form, written to PDF and read back as a person
// checks paper: where each word lies (pdftotext -bbox), the pages and their size (pdfinfo).
#include "chequeform/ChequeFormPrint.h"

#include "cheques/ChequeTables.h"

#include "LedgerFixture.h"
#include "PdfReader.h"
#include "TempDir.h"

#include "LayoutStore.h"
#include "PageRules.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "l10n/LanguageManager.h"
#include "report/Run.h"

#include <QFile>

namespace tamdesk::chequeform::test {
namespace {

using formlayout::LabelFont;
using formlayout::LayoutLabel;
using formlayout::Section;
using gl::test::money;
using report::test::findWord;
using report::test::pdfInfo;
using report::test::pdfPageTexts;
using report::test::pdfWords;

constexpr double pointsPerInch = 72;
// A one-inch first stub and a two-inch cheque: the second stub starts three inches down.
const formlayout::PageSizes smallStubs{11, 8.5, 1.0, 2.0, 0.2};

struct ChequeSpec {
    const char* number;
    const char* name;
    const char* amount;
    const char* words;
    int invoices = 1;
};

class ChequeFormPrintTest : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        if (IsSkipped())
            return;
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        cheques::createChequeTablesIfMissing(books);
        formlayout::ensureLayoutTables(books, formlayout::chequeLayout());
    }

    void setLayout(std::vector<LayoutLabel> labels, const formlayout::PageSizes& page = smallStubs)
    {
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        formlayout::saveLayout(books, formlayout::chequeLayout(), {std::move(labels), std::nullopt});
        formlayout::savePage(books, formlayout::chequeLayout(), page);
    }

    void addCheques(const std::vector<ChequeSpec>& specs)
    {
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        db::Table headers(books, "apchqh");
        db::Table lines(books, "apchqd");
        std::int64_t seq = cheques::highestSequence(books);
        for (const ChequeSpec& spec : specs) {
            cheques::ChequeHeader header;
            header.seq = ++seq;
            header.supplier = "NORTH";
            header.name = spec.name;
            header.chequeNumber = spec.number;
            header.date = db::Date(2026, 3, 10);
            header.amount = money(spec.amount);
            header.words = spec.words;
            headers.insert(cheques::headerValues(header));
            for (int n = 1; n <= spec.invoices; ++n) {
                cheques::ChequeLine line;
                line.seq = header.seq;
                line.supplier = "NORTH";
                line.invoice = "INV-" + std::to_string(n);
                line.amount = money("10.00");
                line.payment = line.amount;
                lines.insert(cheques::lineValues(line));
            }
        }
    }

    // The print as the module makes it, written to a PDF file.
    QString printed()
    {
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        ChequeFormPrint print(books);
        const QString file = QString::fromStdString((output / "cheques.pdf").string());
        const auto outcome = report::runToPdf(print.report(), file);
        EXPECT_EQ(outcome.result.status, report::RunStatus::Completed) << outcome.message.toStdString();
        // Kept for a person to look at when TAMDESK_LOOK_DIR names a folder.
        const QString folder = qEnvironmentVariable("TAMDESK_LOOK_DIR");
        if (!folder.isEmpty()) {
            const QString kept = folder + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf";
            QFile::remove(kept);
            QFile::copy(file, kept);
        }
        return file;
    }

    tamdesk::test::TempDir output;
};

// Each item where its layout row puts it: the cheque's data under the first stub, right-aligned
// amounts and numbers ending at their width, a stored width of 192 pixels two inches wide.
TEST_F(ChequeFormPrintTest, ItemsPrintWhereTheLayoutPutsThem)
{
    setLayout({{"02- Supplier name", Section::Header, 0.25, 0.5, std::nullopt},
               {"15- Cheque number", Section::Detail, 0.5, 6.25, std::nullopt},
               {"17- Cheque amount", Section::Detail, 1.0, 4.0, LabelFont{0, 10, 192}},
               {"18- Descriptive amount", Section::Detail, 1.5, 0.5, std::nullopt}});
    addCheques({{"0100", "North Supply", "1234.50", "One Thousand", 1}});
    const auto words = pdfWords(printed());

    const auto name = findWord(words, "North");
    EXPECT_NEAR(name.box.left(), 0.5 * pointsPerInch, 1.0);
    EXPECT_NEAR(name.box.top(), 0.25 * pointsPerInch, 3.0);

    // Right-aligned in the 73 pixels it starts with, half an inch down the cheque (one inch down
    // the page).
    const auto number = findWord(words, "0100");
    EXPECT_NEAR(number.box.right(), 6.25 * pointsPerInch + 73 * 0.75, 1.0);
    EXPECT_NEAR(number.box.top(), 1.5 * pointsPerInch, 3.0);
    EXPECT_GE(number.box.top(), 1.5 * pointsPerInch - 0.5);

    const auto amount = findWord(words, "$1,234.50");
    EXPECT_NEAR(amount.box.right(), 6.0 * pointsPerInch, 1.0);
    EXPECT_NEAR(amount.box.top(), 2.0 * pointsPerInch, 3.0);

    EXPECT_NEAR(findWord(words, "Thousand").box.top(), 2.5 * pointsPerInch, 3.0);
}

// Amounts print in the currency format of the regional settings: the symbol, its side and the
// separators in force, on the cheque and on its invoice lines alike.
TEST_F(ChequeFormPrintTest, AmountsPrintInTheRegionalCurrencyFormat)
{
    setLayout({{"17- Cheque amount", Section::Detail, 1.0, 4.0, std::nullopt},
               {"14- Net amount", Section::Footer, 0, 4.0, std::nullopt}});
    addCheques({{"0100", "North Supply", "1234.50", "One Thousand", 1}});
    l10n::FormatSettings& formats = l10n::LanguageManager::instance().formats();
    const l10n::FormatSettings before = formats;
    const struct {
        const char* symbol;
        int placement;
        QChar decimal;
        QChar thousands;
        const char* cheque;
        const char* line;
    } cases[] = {
        {"$", 0, u'.', u',', "$1,234.50", "$10.00"},
        {"$", 3, u',', u' ', "1 234,50 $", "10,00 $"},
        {"Fr", 1, u'.', u',', "1,234.50Fr", "10.00Fr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cheque);
        formats.currencyString = c.symbol;
        formats.currencyFormat = c.placement;
        formats.decimalSeparator = c.decimal;
        formats.thousandSeparator = c.thousands;
        const QStringList pages = pdfPageTexts(printed());
        formats = before;
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages[0].contains(c.cheque)) << pages[0].toStdString();
        EXPECT_TRUE(pages[0].contains(c.line)) << pages[0].toStdString();
    }
}

// A page wider than 8.5 inches is turned to landscape; either way the paper is the page row's
// width by its length.
TEST_F(ChequeFormPrintTest, PageSizeAndTurnFromThePageRow)
{
    const struct {
        double width;
        QPageLayout::Orientation orientation;
    } cases[] = {{8.5, QPageLayout::Portrait}, {8.6, QPageLayout::Landscape}};
    addCheques({{"101", "North Supply", "10.00", "Ten", 1}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        formlayout::PageSizes page = smallStubs;
        page.pageWidth = c.width;
        setLayout({{"15- Cheque number", Section::Detail, 0.5, 1.0, std::nullopt}}, page);
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        EXPECT_EQ(ChequeFormPrint(books).report().page.orientation, c.orientation);
        const auto info = pdfInfo(printed());
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.pageSize.width(), c.width * pointsPerInch, 1.0);
        EXPECT_NEAR(info.pageSize.height(), 11 * pointsPerInch, 1.0);
    }
}

// A cheque whose invoices run past its first page repeats the stub and the cheque on the next
// page with "NON NEGOCIABLE" where the amount in words was; the next cheque starts its own page with
// its words.
TEST_F(ChequeFormPrintTest, FurtherPagesOfAChequeAreNotNegotiable)
{
    setLayout({{"15- Cheque number", Section::Header, 0.25, 6.0, std::nullopt},
               {"18- Descriptive amount", Section::Detail, 1.0, 0.5, std::nullopt},
               {"09- Invoice number", Section::Footer, 0, 0.5, std::nullopt}});
    addCheques({{"201", "North Supply", "400.00", "Four Hundred", 40}, {"202", "South Supply", "10.00", "Ten", 1}});
    const QString file = printed();
    const QStringList pages = pdfPageTexts(file);
    // Eight inches under the stub and the cheque hold 33 lines of 23 pixels.
    ASSERT_EQ(pages.size(), 3);
    std::vector<QStringList> invoices(3);
    for (const auto& word : pdfWords(file))
        if (word.text.startsWith("INV-"))
            invoices[std::size_t(word.page - 1)] << word.text;
    const struct {
        const char* number;
        const char* words;
        int invoices;
        const char* firstInvoice;
    } expected[] = {
        {"201", "Four Hundred", 33, "INV-1"},
        {"201", "NON NEGOCIABLE", 7, "INV-34"},
        {"202", "Ten", 1, "INV-1"},
    };
    for (int n = 0; n < 3; ++n) {
        const QString page = pages[n].simplified();
        SCOPED_TRACE(page.toStdString());
        EXPECT_TRUE(page.contains(expected[n].number));
        EXPECT_TRUE(page.contains(expected[n].words));
        ASSERT_EQ(invoices[std::size_t(n)].size(), expected[n].invoices);
        EXPECT_EQ(invoices[std::size_t(n)].front(), expected[n].firstInvoice);
    }
    EXPECT_FALSE(pages[0].contains("NON NEGOCIABLE"));
    EXPECT_FALSE(pages[1].contains("Four Hundred"));
}

// With no second stub every cheque is one page, its stub and cheque with its words, and no
// invoice line prints.
TEST_F(ChequeFormPrintTest, WithoutASecondStubAPagePerChequeWithItsWords)
{
    formlayout::PageSizes page = smallStubs;
    page.footerLength = 0;
    setLayout({{"15- Cheque number", Section::Header, 0.25, 6.0, std::nullopt},
               {"18- Descriptive amount", Section::Detail, 1.0, 0.5, std::nullopt},
               {"09- Invoice number", Section::Footer, 0, 0.5, std::nullopt}},
              page);
    addCheques({{"301", "North Supply", "400.00", "Four Hundred", 40}, {"302", "South Supply", "10.00", "Ten", 2}});
    const QStringList pages = pdfPageTexts(printed());
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("301") && pages[0].contains("Four Hundred")) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains("302") && pages[1].contains("Ten")) << pages[1].toStdString();
    EXPECT_FALSE(pages.join(' ').contains("INV-"));
}

// Second-stub data print at the top of each invoice line whatever their stored line; a fixed text
// there keeps its own, under every line.
TEST_F(ChequeFormPrintTest, SecondStubLinesAre23PixelsAndAFixedTextKeepsItsLine)
{
    setLayout({{"09- Invoice number", Section::Footer, 0.6, 0.5, std::nullopt},
               {"Paid", Section::Footer, 0.3, 3.0, std::nullopt}});
    addCheques({{"401", "North Supply", "20.00", "Twenty", 2}});
    const auto words = pdfWords(printed());
    const double stubTop = 3.0 * pointsPerInch;
    const double line = 23 * 0.75;
    const auto first = findWord(words, "INV-1");
    const auto second = findWord(words, "INV-2");
    EXPECT_NEAR(first.box.top(), stubTop, 3.0);
    EXPECT_NEAR(second.box.top() - first.box.top(), line, 0.5);
    std::vector<double> paid;
    for (const auto& word : words)
        if (word.text == "Paid")
            paid.push_back(word.box.top());
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_NEAR(paid[0], stubTop + 0.3 * pointsPerInch, 3.0);
    EXPECT_NEAR(paid[1] - paid[0], line, 0.5);
}

// The layout every company starts with: the payee, date, number and amount on the cheque with the
// amount in words, the stub's captions, and a line per invoice paid.
TEST_F(ChequeFormPrintTest, TheCompanysDefaultLayoutPrintsTheWholeCheque)
{
    addCheques({{"0100", "North Supply", "1234.50", "One Thousand Two Hundred", 2}});
    const QStringList pages = pdfPageTexts(printed());
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages[0].simplified();
    for (const char* expected : {"North Supply", "0100", "1,234.50", "One Thousand Two Hundred", "Invoice", "Discount",
                                 "INV-1", "INV-2", "10.00"}) {
        EXPECT_TRUE(page.contains(expected)) << expected << " in " << page.toStdString();
    }
}

// A page row that cannot hold a page (no length, no width, a negative length) is refused before
// anything is printed, naming the form and what is wrong.
TEST_F(ChequeFormPrintTest, APageThatCannotHoldAPageIsRefused)
{
    addCheques({{"101", "North Supply", "10.00", "Ten", 1}});
    const struct {
        double length;
        double width;
        const char* reason;
    } cases[] = {{0, 8.5, "the form length must be more than 0."},
                 {-11, 8.5, "the form length must be more than 0."},
                 {11, 0, "the form width must be more than 0."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        formlayout::PageSizes page = smallStubs;
        page.pageLength = c.length;
        page.pageWidth = c.width;
        setLayout({{"15- Cheque number", Section::Detail, 0.5, 1.0, std::nullopt}}, page);
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        try {
            ChequeFormPrint print(books);
            ADD_FAILURE() << "printed";
        } catch (const formlayout::CannotPrint& refusal) {
            EXPECT_EQ(refusal.message, QString("The cheque format cannot be printed: ") + c.reason);
        }
    }
}

TEST_F(ChequeFormPrintTest, AnEmptyListHasNothingToPrint)
{
    setLayout({{"15- Cheque number", Section::Detail, 0.5, 1.0, std::nullopt}});
    db::Owner owner;
    db::Database books(owner, company());
    books.open();
    ChequeFormPrint print(books);
    EXPECT_EQ(print.chequeCount(), 0u);
    EXPECT_EQ(report::runToPdf(print.report(), QString::fromStdString((output / "none.pdf").string())).result.status,
              report::RunStatus::NothingToPrint);
}

} // namespace
} // namespace tamdesk::chequeform::test
