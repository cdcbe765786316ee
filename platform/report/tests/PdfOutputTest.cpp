// Reports written to PDF and read back with poppler's tools: positions, paper, pages and totals.
#include "FileSizeLimit.h"
#include "ExportedText.h"
#include "Fixtures.h"
#include "PdfReader.h"
#include "TempDir.h"

#include "core/AtomicFile.h"
#include "report/Run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/time.h>
#include <unistd.h>

#include <map>

using namespace tamdesk::report;
using namespace tamdesk::report::test;

namespace {

// Joins the name into the temporary folder; a name with a folder part, such as
// missing-folder/out.pdf, is joined as given and no folder is created.
QString pdfPath(const tamdesk::test::TempDir& dir, const char* name = "out.pdf")
{
    return QString::fromStdString((dir / name).string());
}

// One placement of a label; expected edges are in points, 72 to the inch, so 1 inch gives 72 and
// 6.25 inches gives 450.
struct Placement {
    const char* name;
    Qt::Alignment alignment;
    double left, width;   // inches from the page's left edge
    double expectedLeft;  // points; negative: check the right edge instead
    double expectedRight;
};

class PositionTest : public ::testing::TestWithParam<Placement> {};

TEST_P(PositionTest, TextLandsWhereItWasPlacedInInches)
{
    ensureApplication();
    const Placement p = GetParam();
    ReportDefinition report;
    // The title band is three inches tall so a label two inches down in a quarter-inch box fits
    // inside it.
    report.title().height = inches(3);
    report.title().addLabel(QStringLiteral("Label"), QStringLiteral("Placed"), box(p.left, 2, p.width, 0.25))
        .alignment = p.alignment;
    tamdesk::test::TempDir dir;
    // ASSERT stops the case before the PDF is read back when the run did not complete.
    ASSERT_EQ(runToPdf(report, pdfPath(dir)).result.status, RunStatus::Completed);

    const PdfWord word = findWord(pdfWords(pdfPath(dir)), QStringLiteral("Placed"));
    // A right-aligned label is checked by its right edge, the box's end at 1 + 3 = 4 inches, 288
    // points, with a looser tolerance than the left edges.
    if (p.expectedLeft >= 0)
        EXPECT_NEAR(word.box.left(), p.expectedLeft, 0.05);
    else
        EXPECT_NEAR(word.box.right(), p.expectedRight, 0.3);
    EXPECT_NEAR(word.box.top(), 144.0, 0.05); // two inches down, top of the glyph box
    EXPECT_NEAR(word.box.height(), 11.19, 0.05); // 10 points: the font's box is 1.12 em high
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, PositionTest,
    ::testing::Values(Placement{"left", Qt::AlignLeft, 1.0, 2.0, 72.0, 0},
                      Placement{"right", Qt::AlignRight, 1.0, 3.0, -1, 288.0},
                      Placement{"offset", Qt::AlignLeft, 6.25, 1.0, 450.0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// One paper case; customInches is only set for the Custom paper, and expectedPoints is width by
// height after orientation, so an 8.5 by 3.5 inch cheque gives 612 by 252 points.
struct Paper {
    const char* name;
    PageSetup::Paper paper;
    QSizeF customInches;
    QPageLayout::Orientation orientation;
    QSizeF expectedPoints;
};

class PaperTest : public ::testing::TestWithParam<Paper> {};

TEST_P(PaperTest, PageSizeAndOrientation)
{
    ensureApplication();
    const Paper p = GetParam();
    ReportDefinition report;
    report.page.paper = p.paper;
    report.page.customInches = p.customInches;
    report.page.orientation = p.orientation;
    report.title().height = inches(1);
    report.title().addLabel(QStringLiteral("Label"), QStringLiteral("Paper"), box(1, 0.5, 2, 0.25));
    tamdesk::test::TempDir dir;
    ASSERT_EQ(runToPdf(report, pdfPath(dir)).result.status, RunStatus::Completed);

    const PdfInfo info = pdfInfo(pdfPath(dir));
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.pageSize.width(), p.expectedPoints.width(), 0.5);
    EXPECT_NEAR(info.pageSize.height(), p.expectedPoints.height(), 0.5);
    // The label's left edge stays at one inch whatever the paper or orientation.
    EXPECT_NEAR(findWord(pdfWords(pdfPath(dir)), QStringLiteral("Paper")).box.left(), 72.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Papers, PaperTest,
    ::testing::Values(
        Paper{"LetterPortrait", PageSetup::Paper::Letter, {}, QPageLayout::Portrait, {612, 792}},
        Paper{"LetterLandscape", PageSetup::Paper::Letter, {}, QPageLayout::Landscape, {792, 612}},
        Paper{"Legal", PageSetup::Paper::Legal, {}, QPageLayout::Portrait, {612, 1008}},
        Paper{"CustomCheque", PageSetup::Paper::Custom, {8.5, 3.5}, QPageLayout::Portrait, {612, 252}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PdfOutput, MultiPageListHasHeaderFooterPageOfPagesAndSummaryOnLastPageOnly)
{
    ListReport list(80); // 34 rows a page: 34 + 34 + 12
    tamdesk::test::TempDir dir;
    const Outcome outcome = runToPdf(list.report, pdfPath(dir));
    ASSERT_EQ(outcome.result.status, RunStatus::Completed);
    // The run's page count must match what the PDF tools find, so the total in Page n of 3 is
    // already final on the first page.
    EXPECT_EQ(outcome.result.pageCount, 3);

    const QStringList pages = pdfPageTexts(pdfPath(dir));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pdfInfo(pdfPath(dir)).pages, 3);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n + 1);
        EXPECT_TRUE(pages[n].contains(QStringLiteral("Listing")));
        EXPECT_TRUE(pages[n].contains(QStringLiteral("Page %1 of 3").arg(n + 1)));
        EXPECT_TRUE(pages[n].contains(QStringLiteral("Confidential")));
        // The summary band prints only on the last page, index 2.
        EXPECT_EQ(pages[n].contains(QStringLiteral("EndOfList")), n == 2);
    }
    // The page break falls between Row34 and Row35, 34 rows to a page.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Row34")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Row35")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Row35")));

    // Rows follow each other a quarter inch apart under the one-inch header.
    const auto words = pdfWords(pdfPath(dir));
    // 18 points is a quarter inch, the detail band's height.
    EXPECT_NEAR(findWord(words, QStringLiteral("Row2")).box.top() - findWord(words, QStringLiteral("Row1")).box.top(), 18.0, 0.05);
    // With the page given as the third argument, Row35 heads page 2 at the same height as Row1 on
    // page 1.
    EXPECT_NEAR(findWord(words, QStringLiteral("Row35"), 2).box.top(), findWord(words, QStringLiteral("Row1"), 1).box.top(), 0.05);
    // The page footer sits at the bottom margin, less its height.
    EXPECT_NEAR(findWord(words, QStringLiteral("Confidential"), 3).box.top(),
                findWord(words, QStringLiteral("Confidential"), 1).box.top(), 0.05);
}

TEST(PdfOutput, GroupFootersCarryExactMoneySums)
{
    GroupedLines fixture;
    // Three times 1.115 is exactly 3.345, shown as 3.35; a sum in binary floating point would
    // give 3.3449999... and print 3.34.
    for (const char* amount : {"1.115", "1.115", "1.115"})
        fixture.lines.append({QStringLiteral("1000"), QStringLiteral("Sale"), money(amount)});
    // The 2000 group sums to -250000000.10 + 0.20 - 0.05 = -249,999,999.95, a large negative total
    // with thousands separators.
    for (const char* amount : {"-250000000.10", "0.20", "-0.05"})
        fixture.lines.append({QStringLiteral("2000"), QStringLiteral("Refund"), money(amount)});
    fixture.lines.append({QStringLiteral("3000"), QStringLiteral("Fee"), money("1234567.89")});
    tamdesk::test::TempDir dir;
    ASSERT_EQ(runToPdf(fixture.report, pdfPath(dir)).result.status, RunStatus::Completed);

    // The pages are joined without separators and split into rows, so a footer is found whichever
    // page it lands on.
    const QString text = pdfPageTexts(pdfPath(dir)).join(QString());
    const QStringList rows = text.split(u'\n', Qt::SkipEmptyParts);
    auto footerOf = [&](const QString& account) {
        // The footer is the row with the account number and a total after the group's lines.
        QString found;
        // A detail row has three tokens, account, text and amount, so a row of exactly two
        // starting with the account is the footer; the last such row wins.
        for (const QString& row : rows)
            if (row.trimmed().startsWith(account) && row.simplified().split(u' ').size() == 2)
                found = row.simplified();
        return found;
    };
    EXPECT_EQ(footerOf(QStringLiteral("1000")), QStringLiteral("1000 3.35"));
    EXPECT_EQ(footerOf(QStringLiteral("2000")), QStringLiteral("2000 -249,999,999.95"));
    EXPECT_EQ(footerOf(QStringLiteral("3000")), QStringLiteral("3000 1,234,567.89"));
}

// Statements and invoices print many clients or documents in one run, each starting a new page.
// When a page ends, the next group's first row has been read already; the page footer still shows
// the group the page's rows belong to, and on the group's last page its total, the last page too.
TEST(PdfOutput, PageFootersShowTheGroupTheirPageBelongsTo)
{
    GroupedLines fixture;
    // Each group starts a new page, so the four pages are two for account 1000 and one each for
    // 2000 and 3000.
    fixture.report.groups().front().header->forceNewPage = true;
    Sum& groupTotal = fixture.report.sums().front();
    Band& footer = fixture.report.pageFooter();
    footer.height = inches(0.5);
    footer.addLabel(QStringLiteral("ClientLabel"), QStringLiteral("Client"), box(0, 0, 1, 0.2));
    footer.addDataText(QStringLiteral("Client"), QStringLiteral("Account"), box(1, 0, 1, 0.2));
    // The calculated text reads the group sum by reference when the footer prints, so it shows the
    // total as far as the page's rows go.
    auto& total = footer.addCalcText(QStringLiteral("Owing"), [&groupTotal] { return groupTotal.total(); },
                                     box(5, 0, 1.5, 0.2));
    total.alignment = Qt::AlignRight;
    total.mask = QStringLiteral("#,##0.00");
    // 46 lines fill the first page of a group: account 1000 takes two pages.
    const std::pair<const char*, int> groups[] = {{"1000", 70}, {"2000", 5}, {"3000", 3}};
    // Each line's amount equals its account number, so page 1 shows 46 × 1000 = 46,000.00, page 2
    // the group's 70,000.00, then 5 × 2000 = 10,000.00 and 3 × 3000 = 9,000.00.
    for (const auto& [account, count] : groups)
        for (int n = 0; n < count; ++n)
            fixture.lines.append({QString::fromLatin1(account), QStringLiteral("Line"), money(account)});
    tamdesk::test::TempDir dir;
    ASSERT_EQ(runToPdf(fixture.report, pdfPath(dir)).result.status, RunStatus::Completed);

    const QStringList pages = pdfPageTexts(pdfPath(dir));
    const QString expected[] = {"Client 1000 46,000.00", "Client 1000 70,000.00", "Client 2000 10,000.00",
                                "Client 3000 9,000.00"};
    ASSERT_EQ(pages.size(), 4);
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n + 1);
        const QStringList lines = pages[n].split(u'\n', Qt::SkipEmptyParts);
        // The page footer is the last text on each page.
        EXPECT_EQ(lines.last().simplified(), expected[n]);
    }
}

TEST(PdfOutput, SubDetailPrintsItsHeaderAndFooterOnlyForMastersWithRowsUnlessPrintIfEmpty)
{
    // With printIfEmpty false, account 2000, which has no ledger lines, prints only its master
    // row; with it true, the Memo heading and an AccountTotal with no amount follow it.
    const struct {
        bool printIfEmpty;
        QStringList expected;
    } cases[] = {
        {false, {"1000 Cash", "Memo", "Deposit 100.10", "Cheque -40.05", "AccountTotal 60.05",
                 "2000 Payables",
                 "3000 Sales", "Memo", "Invoice 7.50", "AccountTotal 7.50"}},
        {true, {"1000 Cash", "Memo", "Deposit 100.10", "Cheque -40.05", "AccountTotal 60.05",
                "2000 Payables", "Memo", "AccountTotal",
                "3000 Sales", "Memo", "Invoice 7.50", "AccountTotal 7.50"}},
    };
    // Each case builds its own ledger and folder so the two runs share nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printIfEmpty);
        LedgerReport ledger;
        ledger.report.subDetails().front().printIfEmpty = c.printIfEmpty;
        ledger.accounts.append({QStringLiteral("1000"), QStringLiteral("Cash")});
        ledger.accounts.append({QStringLiteral("2000"), QStringLiteral("Payables")});
        ledger.accounts.append({QStringLiteral("3000"), QStringLiteral("Sales")});
        // Account 1000 totals 100.10 - 40.05 = 60.05.
        ledger.lines.append({QStringLiteral("1000"), QStringLiteral("Deposit"), money("100.10")});
        ledger.lines.append({QStringLiteral("1000"), QStringLiteral("Cheque"), money("-40.05")});
        ledger.lines.append({QStringLiteral("3000"), QStringLiteral("Invoice"), money("7.50")});
        tamdesk::test::TempDir dir;
        ASSERT_EQ(runToPdf(ledger.report, pdfPath(dir)).result.status, RunStatus::Completed);

        QStringList rows;
        for (const QString& row : pdfPageTexts(pdfPath(dir)).join(QString()).split(u'\n', Qt::SkipEmptyParts))
            rows << row.simplified();
        EXPECT_EQ(rows, c.expected);
    }
}

TEST(PdfOutput, StretchingMemoWrapsAndPushesTheFollowingBandsDown)
{
    LedgerReport ledger;
    ledger.accounts.append({QStringLiteral("1000"), QStringLiteral("Cash")});
    ledger.lines.append({QStringLiteral("1000"),
                         QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu"),
                         money("1.00")});
    ledger.lines.append({QStringLiteral("1000"), QStringLiteral("Short"), money("2.00")});
    tamdesk::test::TempDir dir;
    ASSERT_EQ(runToPdf(ledger.report, pdfPath(dir)).result.status, RunStatus::Completed);

    // Every line of the memo starts at its left edge (half-inch margin, one inch into the band)
    // and stays within its two inches; the next line comes after the whole memo.
    const QStringList memo = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu").split(u' ');
    // Words are grouped by their exact top coordinate, one map entry per printed line of the memo.
    std::map<double, std::pair<double, double>> lines; // top -> (leftmost, rightmost)
    for (const PdfWord& word : pdfWords(pdfPath(dir))) {
        if (!memo.contains(word.text))
            continue;
        // try_emplace seeds a new line with the word's own edges; an existing line keeps its entry
        // and is widened by the next two steps.
        auto [line, added] = lines.try_emplace(word.box.top(), word.box.left(), word.box.right());
        line->second.first = std::min(line->second.first, word.box.left());
        line->second.second = std::max(line->second.second, word.box.right());
    }
    ASSERT_GE(lines.size(), 2u);
    for (const auto& [top, extent] : lines) {
        // 1.5 inches is the half-inch margin plus the item's one inch; the right edge may reach
        // 3.5 inches, the item's end, plus half a point.
        EXPECT_NEAR(extent.first, 1.5 * 72, 0.05) << top;
        EXPECT_LT(extent.second, 3.5 * 72 + 0.5) << top;
    }
    const PdfWord shortMemo = findWord(pdfWords(pdfPath(dir)), QStringLiteral("Short"));
    // Short belongs to the next ledger line, which must start more than 10 points below the memo's
    // last line.
    EXPECT_GT(shortMemo.box.top(), lines.rbegin()->first + 10);
}

TEST(PdfOutput, LabelsPrintThreeAcross)
{
    ensureApplication();
    MemorySource clients({QStringLiteral("Name"), QStringLiteral("City")});
    for (int n = 1; n <= 7; ++n)
        clients.append({QStringLiteral("Client%1").arg(n), QStringLiteral("City%1").arg(n)});
    ReportDefinition report;
    report.master = &clients;
    // Three columns across the page, with 0.39-inch margins on every side.
    report.columns = 3;
    report.page.margins = QMarginsF(inches(0.39), inches(0.39), inches(0.39), inches(0.39));
    report.detail().height = inches(1);
    report.detail().addDataText(QStringLiteral("Name"), QStringLiteral("Name"), box(0.1, 1.0 / 6, 2, 1.0 / 6));
    report.detail().addDataText(QStringLiteral("City"), QStringLiteral("City"), box(0.1, 2.0 / 6, 2, 1.0 / 6));
    tamdesk::test::TempDir dir;
    ASSERT_EQ(runToPdf(report, pdfPath(dir)).result.status, RunStatus::Completed);

    const auto words = pdfWords(pdfPath(dir));
    // Each label column is (8.5 - 0.78) / 3 ≈ 2.5733 inches, about 185.28 points wide.
    const double labelWidth = (8.5 - 2 * 0.39) / 3 * 72;
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        // Labels fill across before down: Client5 is column 1, row 1, so its name starts at 0.49 ×
        // 72 + 185.28 ≈ 220.56 points and one inch, 72 points, below Client1.
        const int column = (n - 1) % 3, row = (n - 1) / 3;
        const PdfWord name = findWord(words, QStringLiteral("Client%1").arg(n));
        const PdfWord city = findWord(words, QStringLiteral("City%1").arg(n));
        EXPECT_NEAR(name.box.left(), (0.39 + 0.1) * 72 + column * labelWidth, 0.05);
        EXPECT_NEAR(name.box.top() - findWord(words, QStringLiteral("Client1")).box.top(), row * 72.0, 0.05);
        EXPECT_NEAR(city.box.top() - name.box.top(), 12.0, 0.05); // one sixth of an inch below
    }
}

TEST(PdfOutput, ForcedNewPageStartsEachMasterRowOnItsOwnPage)
{
    ListReport list(3);
    // forceNewPage on the detail band gives each of the three rows its own page.
    list.report.detail().forceNewPage = true;
    tamdesk::test::TempDir dir;
    ASSERT_EQ(runToPdf(list.report, pdfPath(dir)).result.status, RunStatus::Completed);
    const QStringList pages = pdfPageTexts(pdfPath(dir));
    ASSERT_EQ(pages.size(), 3);
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(pages[n].contains(QStringLiteral("Row%1").arg(n + 1)));
}

TEST(PdfOutput, ReportWithoutRowsThatMustNotPrintEmptySaysSoAndWritesNoFile)
{
    // No rows and printIfEmpty false make the run stop before any file is written.
    ListReport list(0);
    list.report.printIfEmpty = false;
    tamdesk::test::TempDir dir;
    const Outcome outcome = runToPdf(list.report, pdfPath(dir));
    EXPECT_EQ(outcome.result.status, RunStatus::NothingToPrint);
    EXPECT_EQ(outcome.message, QStringLiteral("There is nothing to print."));
    EXPECT_FALSE(QFile::exists(pdfPath(dir)));
}

TEST(PdfOutput, EmptyReportAllowedToPrintGivesOnePageWithHeaderAndSummary)
{
    // printIfEmpty keeps the fixture's setting here, with which an empty list still prints one
    // page with its header, page count and summary.
    ListReport list(0);
    tamdesk::test::TempDir dir;
    ASSERT_EQ(runToPdf(list.report, pdfPath(dir)).result.status, RunStatus::Completed);
    const QStringList pages = pdfPageTexts(pdfPath(dir));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page 1 of 1")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("EndOfList")));
}

TEST(PdfOutput, FailedRunLeavesNoFileAndKeepsAnEarlierOne)
{
    ListReport list(100);
    int rows = 0;
    // The 60th row's beforePrint throws, well into the run, and the exception leaves runToPdf
    // uncaught.
    list.report.detail().beforePrint = [&](const PrintContext&) {
        if (++rows == 60)
            throw std::runtime_error("data source failed");
        return true;
    };
    tamdesk::test::TempDir dir;
    // An earlier file of the same name must come through the failed run with its bytes unchanged.
    QFile earlier(pdfPath(dir));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier report");
    earlier.close();

    EXPECT_THROW(runToPdf(list.report, pdfPath(dir)), std::runtime_error);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier report"));
}

TEST(PdfOutput, DesignedFontsAreMappedToLiberationFonts)
{
    ensureApplication();
    ReportDefinition report;
    report.title().height = inches(2);
    // Each designed family labels a word of its own; the font listing must show Liberation Sans,
    // Serif and Mono and no DejaVu font.
    const std::pair<const char*, const char*> designed[] = {
        {"Arial", "Arial"}, {"Times New Roman", "Times"}, {"Courier New", "Courier"}, {"MS Sans Serif", "MSSans"}};
    double top = 0;
    for (const auto& [family, word] : designed) {
        auto& label = report.title().addLabel(QString::fromUtf8(word), QString::fromUtf8(word), box(1, top, 3, 0.3));
        label.font = FontSpec{QString::fromUtf8(family), 12.0};
        // Labels are stacked 0.3 inches apart, all four within the two-inch title.
        top += 0.3;
    }
    tamdesk::test::TempDir dir;
    ASSERT_EQ(runToPdf(report, pdfPath(dir)).result.status, RunStatus::Completed);
    const QString fonts = pdfFonts(pdfPath(dir));
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSerif"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationMono"))) << fonts.toStdString();
    EXPECT_FALSE(fonts.contains(QStringLiteral("DejaVu"))) << fonts.toStdString();
}

} // namespace

namespace {

TEST(PdfOutput, RichTextKeepsItsStylesAndStretchesItsBand)
{
    ensureApplication();
    MemorySource notes({QStringLiteral("Note")});
    // The first note is long enough to wrap inside its three-inch item; the second shows where the
    // band after the stretched one begins.
    notes.append({QStringLiteral("<p>Plain <b>Strong</b> words that run on well past the width of the item so "
                                 "that the text wraps onto a second line</p>")});
    notes.append({QStringLiteral("<p>Next</p>")});
    ReportDefinition report;
    report.master = &notes;
    report.detail().height = inches(0.25);
    auto& note = report.detail().addRichText(QStringLiteral("Note"), QString(), box(1, 0, 3, 0.2));
    note.field = QStringLiteral("Note");
    // stretch lets the item, and with it the 0.25-inch detail band, grow to the wrapped text.
    note.stretch = true;
    tamdesk::test::TempDir dir;
    ASSERT_EQ(runToPdf(report, pdfPath(dir)).result.status, RunStatus::Completed);

    const auto words = pdfWords(pdfPath(dir));
    const PdfWord plain = findWord(words, QStringLiteral("Plain"));
    const PdfWord line = findWord(words, QStringLiteral("line"));
    EXPECT_NEAR(plain.box.left(), 72.0, 0.05);
    EXPECT_NEAR(plain.box.height(), 11.19, 0.1); // 10 points, as plain texts
    EXPECT_GT(line.box.top(), plain.box.top() + 10); // wrapped within three inches
    // The wrapped word ends within the item's right edge, four inches or 288 points, plus half a
    // point.
    EXPECT_LT(line.box.right(), 4 * 72.0 + 0.5);
    EXPECT_GT(findWord(words, QStringLiteral("Next")).box.top(), line.box.top() + 10);
    // The bold run must reach the PDF in its own face, LiberationSans-Bold.
    EXPECT_TRUE(pdfFonts(pdfPath(dir)).contains(QStringLiteral("LiberationSans-Bold")));
}

} // namespace

namespace {

TEST(PdfOutput, FileThatCannotBeWrittenStopsTheRunWithAMessage)
{
    ListReport list(200);
    tamdesk::test::TempDir dir;
    // The folder does not exist, so the file cannot be opened for writing.
    const QString fileName = pdfPath(dir, "missing-folder/out.pdf");
    const Outcome outcome = runToPdf(list.report, fileName);
    // A write failure comes back as Cancelled with a message naming the file, not as an exception,
    // and leaves no file.
    EXPECT_EQ(outcome.result.status, RunStatus::Cancelled);
    EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("Cannot write the file ") + fileName + u':'))
        << outcome.message.toStdString();
    EXPECT_FALSE(QFile::exists(fileName));
}

} // namespace

namespace {

TEST(PdfOutput, PictureIsDrawnInItsFrame)
{
    ensureApplication();
    // A 40 by 20 pixel image in a 2 by 1 inch frame.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ReportDefinition report;
    report.title().height = inches(2);
    report.title().addPicture(QStringLiteral("Logo"), logo, box(1, 1, 2, 1));
    tamdesk::test::TempDir dir;
    ASSERT_EQ(runToPdf(report, pdfPath(dir)).result.status, RunStatus::Completed);

    // pdfimages -list prints two heading lines and one row per image.
    const QString list =
        tamdesk::test::pdfToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfPath(dir)});
    const QStringList rows = list.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 3) << rows.join(u'\n').toStdString(); // two heading lines, one image
    const QStringList columns = rows[2].simplified().split(u' ');
    // QStringList::value gives an empty string past the end, so a shorter row fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(columns.value(3), QStringLiteral("40")); // width and height in pixels
    EXPECT_EQ(columns.value(4), QStringLiteral("20"));
    // 40 pixels across two inches and 20 down one inch: the picture fills its frame.
    EXPECT_EQ(columns.value(12), QStringLiteral("20"));
    EXPECT_EQ(columns.value(13), QStringLiteral("20"));
}

} // namespace

namespace {

// Returns an empty array when the file cannot be opened, which then fails the comparisons it is
// used in.
QByteArray bytesOf(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList folderEntries(const tamdesk::test::TempDir& dir)
{
    // Hidden and system entries are listed too, so dot-named work files show; the list comes
    // sorted by name, QDir's default.
    return QDir(QString::fromStdString(dir.path().string())).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(PdfOutput, AFullDiskKeepsTheEarlierFileWholeAndIsNoCompletedRun)
{
    ListReport list(100);
    tamdesk::test::TempDir dir;
    ASSERT_EQ(runToPdf(list.report, pdfPath(dir)).result.status, RunStatus::Completed);
    const QByteArray earlier = bytesOf(pdfPath(dir));
    // The earlier file is larger than 2000 bytes, so rewriting the same report must pass the
    // 1000-byte limit.
    ASSERT_GT(earlier.size(), 2000);

    Outcome outcome;
    {
        // The limit holds only inside this block and is gone before the files are compared.
        const tamdesk::test::FileSizeLimit fullDisk(1000);
        outcome = runToPdf(list.report, pdfPath(dir));
    }
    EXPECT_EQ(outcome.result.status, RunStatus::Cancelled);
    EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("Cannot write the file ") + pdfPath(dir) + u':'));
    // The system's text for the write error is carried to the end of the message.
    EXPECT_TRUE(outcome.message.endsWith(QString::fromLocal8Bit(std::strerror(EFBIG)))) << outcome.message.toStdString();
    EXPECT_EQ(bytesOf(pdfPath(dir)), earlier);
    EXPECT_EQ(folderEntries(dir), QStringList{"out.pdf"}); // no work file left behind
}

// A writer killed half-way leaves its hidden work file (".out.pdf.XXXXXX", 0644); the next PDF of
// that name removes it, and the work files of other names stay.
TEST(PdfOutput, TheWorkFileOfAKilledWriterGoesWithTheNextPdfOfItsName)
{
    ListReport list(10);
    tamdesk::test::TempDir dir;
    QStringList left;
    for (const char* name : {"out.pdf", "other.pdf"}) {
        // A work file is made as the writer makes one, first for out.pdf, then for other.pdf.
        const tamdesk::files::WorkFile work = tamdesk::files::createWorkFile(pdfPath(dir, name), tamdesk::files::Access::Document);
        ASSERT_FALSE(work.path.isEmpty()) << work.error.toStdString();
        // 13 bytes, the length of the partial header text.
        ASSERT_EQ(::write(work.descriptor, "%PDF-1.4 half", 13), 13);
        ::close(work.descriptor); // the writer is gone: nothing holds the file's lock
        // Both access and modification times of the work file are set an hour before now.
        const timeval old{::time(nullptr) - 3600, 0};
        const timeval times[2] = {old, old};
        ASSERT_EQ(::utimes(QFile::encodeName(work.path).constData(), times), 0);
        left << QFileInfo(work.path).fileName();
    }

    ASSERT_EQ(runToPdf(list.report, pdfPath(dir)).result.status, RunStatus::Completed);
    // Only out.pdf's work file is gone; other.pdf's stays, listed before out.pdf because its name
    // starts with a dot.
    EXPECT_EQ(folderEntries(dir), (QStringList{left[1], "out.pdf"}));
    // The new file is a whole one-page PDF, ten rows fitting on one page.
    EXPECT_EQ(pdfInfo(pdfPath(dir)).pages, 1);
}

TEST(PdfOutput, ALinkPlantedAtTheNameIsReplacedAndWhatItNamesIsLeftAlone)
{
    ListReport list(10);
    tamdesk::test::TempDir dir;
    const QString notes = pdfPath(dir, "notes.txt");
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the user's notes");
    file.close();
    // statement.pdf is a symbolic link to the notes file before the run.
    ASSERT_TRUE(QFile::link(notes, pdfPath(dir, "statement.pdf")));

    ASSERT_EQ(runToPdf(list.report, pdfPath(dir, "statement.pdf")).result.status, RunStatus::Completed);
    // The run replaces the link itself with the PDF; the file it pointed to keeps its bytes.
    EXPECT_EQ(bytesOf(notes), QByteArray("the user's notes"));
    EXPECT_FALSE(QFileInfo(pdfPath(dir, "statement.pdf")).isSymLink());
    EXPECT_EQ(pdfInfo(pdfPath(dir, "statement.pdf")).pages, 1);
}

} // namespace
