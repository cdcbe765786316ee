// Band options and hooks: hooks that hide bands or items per row, child bands, system data, sums
// that have no value over no rows, and the currency masks the regional settings rewrite.
#include "Fixtures.h"

#include "report/Layout.h"

#include <gtest/gtest.h>

using namespace tamdesk::report;
using namespace tamdesk::report::test;

namespace {

// Fixture for most of the tests below. An in-memory source of Memo, Quantity and Price rows is the
// report's master. A detail band a fifth of an inch high prints those three fields left to right.
// Tests append rows and set hooks before they call run.
struct Lines {
    Lines()
    {
        // Comes before any band or item is built. It does nothing when an application already
        // exists.
        ensureApplication();
        // The definition holds the address of rows, so rows appended later in a test are the ones
        // the run reads. rows is declared before report, so it already exists when this line runs.
        report.master = &rows;
        report.detail().height = inches(0.2);
        report.detail().addDataText(QStringLiteral("Memo"), QStringLiteral("Memo"), box(0, 0, 2, 0.2));
        report.detail().addDataText(QStringLiteral("Quantity"), QStringLiteral("Quantity"), box(2, 0, 1, 0.2));
        // With this mask 1234.5 prints as "$1,234.50" and 10.50 as "$10.50", as the first hook
        // test expects.
        report.detail().addDataText(QStringLiteral("Price"), QStringLiteral("Price"), box(3, 0, 1, 0.2)).mask = QStringLiteral("$#,##0.00");
    }
    // Returns one string per printed baseline, with its texts joined by spaces, for every page in
    // order. EXPECT is used rather than ASSERT because gtest's ASSERT macros only work in
    // functions that return void.
    QStringList run()
    {
        TextLines out;
        EXPECT_EQ(layoutReport(report, out).status, RunStatus::Completed);
        return out.lines;
    }
    MemorySource rows{{QStringLiteral("Memo"), QStringLiteral("Quantity"), QStringLiteral("Price")}};
    ReportDefinition report;
};

TEST(BandHooks, BeforePrintHidesItemsPerRowAndWholeBands)
{
    Lines fixture;
    fixture.rows.append({QStringLiteral("Widget"), qint64(2), money("10.50")});
    fixture.rows.append({QStringLiteral("Text line"), qint64(0), money("99")});
    fixture.rows.append({QStringLiteral("Hidden"), qint64(1), money("1")});
    fixture.rows.append({QStringLiteral("Gadget"), qint64(1), money("1234.5")});
    Band& detail = fixture.report.detail();
    // Counts afterPrint calls. Four rows go in and three are expected, so afterPrint does not run
    // for a band whose beforePrint returned false.
    int after = 0;
    detail.beforePrint = [&](const PrintContext&) {
        // A text line (quantity 0) prints its memo only; the row "Hidden" does not print at all.
        const bool textLine = fixture.rows.value(QStringLiteral("Quantity")).toLongLong() == 0;
        // Visibility stays on the item from one row to the next, so the hook sets it on every row.
        // Setting it only for text lines would leave quantity and price hidden for every row after
        // the first text line.
        detail.item(QStringLiteral("Quantity"))->visible = !textLine;
        detail.item(QStringLiteral("Price"))->visible = !textLine;
        // The return value decides whether the whole band prints. The row "Hidden" gets its item
        // flags set like any other row, but the band is then dropped.
        return fixture.rows.value(QStringLiteral("Memo")).toString() != QStringLiteral("Hidden");
    };
    detail.afterPrint = [&](const PrintContext&) { ++after; };
    // "Text line" has quantity 0, so only its memo shows and the line is just "Text line".
    EXPECT_EQ(fixture.run(), (QStringList{"Widget 2 $10.50", "Text line", "Gadget 1 $1,234.50"}));
    EXPECT_EQ(after, 3);
}

TEST(BandHooks, ChildBandFollowsItsParentEachTimeItPrints)
{
    Lines fixture;
    fixture.rows.append({QStringLiteral("First"), qint64(1), money("1")});
    fixture.rows.append({QStringLiteral("Second"), qint64(2), money("2")});
    // The child band is taken from the detail band. It has no items until the label below is
    // added.
    Band& child = fixture.report.detail().child();
    child.height = inches(0.2);
    // The label sits on its own band, a separate baseline, so TextLines gives it a line of its own
    // under each detail row.
    child.addLabel(QStringLiteral("Note"), QStringLiteral("note"), box(0.5, 0, 1, 0.2));
    EXPECT_EQ(fixture.run(), (QStringList{"First 1 $1.00", "note", "Second 2 $2.00", "note"}));
    EXPECT_EQ(child.type(), BandType::Child);
}

TEST(BandHooks, SumOverNoRowsHasNoValueSoATotalLineCanBeLeftOut)
{
    Lines fixture;
    MemorySource clients({QStringLiteral("Client")});
    clients.append({QStringLiteral("A")});
    clients.append({QStringLiteral("B")});
    // Each row belongs to the client whose Client equals the row's Memo. Both rows are "A", so
    // client B gets none.
    fixture.rows.linkTo(clients, QStringLiteral("Client"), QStringLiteral("Memo"));
    fixture.rows.append({QStringLiteral("A"), qint64(1), money("5.25")});
    fixture.rows.append({QStringLiteral("A"), qint64(1), money("0.75")});
    ReportDefinition& report = fixture.report;
    // Clients become the master, and the rows are reached only through the sub-detail added below.
    report.master = &clients;
    report.detail().height = 0; // each client's line is its group footer, after its rows
    // The detail's items from the fixture are hidden too, so nothing of the master row prints
    // beyond the footer.
    for (const auto& item : report.detail().items())
        item->visible = false;
    auto& sub = report.addSubDetail(QStringLiteral("Rows"), fixture.rows);
    sub.band->height = 0; // rows are read and totalled, not printed
    // The key is column 0 of clients, which is Client. It changes with every client, so every
    // client gets its own footer.
    auto& client = report.addGroup(QStringLiteral("Client"), [&] { return clients.value(0); });
    // The sum adds the Price of each row the sub-detail band goes through. The expected "B" line
    // shows it starts over after each client footer.
    Sum& total = report.addSum([&] { return fixture.rows.value(QStringLiteral("Price")); }, *sub.band, client.footer);
    client.footer->height = inches(0.2);
    client.footer->addDataText(QStringLiteral("Client"), QStringLiteral("Client"), box(0, 0, 1, 0.2));
    // The lambda reads the sum when the footer prints, not when the item is created. For A that is
    // 5.25 + 0.75 = 6.00.
    auto& amount = client.footer->addCalcText(QStringLiteral("Total"), [&] { return total.total(); }, box(1, 0, 1, 0.2));
    amount.mask = QStringLiteral("#,##0.00");
    client.footer->beforePrint = [&](const PrintContext&) {
        // When no row was added since the last footer, hasValue is false and the amount is hidden.
        // So B prints its name alone instead of a zero total.
        amount.visible = total.hasValue();
        return true;
    };
    EXPECT_EQ(fixture.run(), (QStringList{"A 6.00", "B"}));
}

TEST(SystemData, PrintDatePrintTimeAndPageNumbersUseTheRunsClockAndMasks)
{
    Lines fixture;
    fixture.rows.append({QStringLiteral("Only"), qint64(1), money("1")});
    Band& header = fixture.report.pageHeader();
    header.height = inches(0.25);
    header.addSystemData(QStringLiteral("Date"), SystemData::Date, box(0, 0, 2, 0.2), QStringLiteral("Date : %1"));
    header.addSystemData(QStringLiteral("Time"), SystemData::Time, box(2, 0, 2, 0.2), QStringLiteral("Time : %1"));
    header.addSystemData(QStringLiteral("Page"), SystemData::PageNumber, box(4, 0, 1, 0.2), QStringLiteral("Page : %1"));
    header.addSystemData(QStringLiteral("Pages"), SystemData::PageCount, box(5, 0, 1, 0.2), QStringLiteral("of %1"));
    RunOptions options;
    // A fixed print clock makes the heading line the same on every run.
    options.printedAt = QDateTime(QDate(2026, 3, 31), QTime(14, 5, 9));
    options.dateMask = QStringLiteral("dd/mm/yyyy");
    // "nn" is the minutes in this mask, so 14:05:09 prints as "14:05", with no seconds.
    options.timeMask = QStringLiteral("hh:nn");
    TextLines out;
    ASSERT_EQ(layoutReport(fixture.report, out, options).status, RunStatus::Completed);
    EXPECT_EQ(out.lines.value(0), QStringLiteral("Date : 31/03/2026 Time : 14:05 Page : 1 of 1"));
}

TEST(CurrencyMasks, EveryDataAndCalculatedMaskIsVisitedAndRewritable)
{
    Lines fixture;
    fixture.rows.append({QStringLiteral("Widget"), qint64(2), money("10.5")});
    fixture.report.summary().height = inches(0.2);
    fixture.report.summary().addCalcText(QStringLiteral("Sum"), [] { return money("-3"); }, box(3, 0, 1, 0.2)).mask = QStringLiteral("$#,##0.00");
    fixture.report.summary().addLabel(QStringLiteral("Caption"), QStringLiteral("$ label"), box(0, 0, 1, 0.2));
    // The rewrite for a currency symbol placed after the amount: "$" moves to the end as "Fr".
    fixture.report.forEachMask([](QString& mask) {
        // Masks that do not start with "$" are left as they are, such as Memo's empty mask. Label
        // captions are not masks and keep their "$".
        if (mask.startsWith(u'$'))
            mask = mask.mid(1) + QStringLiteral("Fr");
    });
    EXPECT_EQ(fixture.report.detail().item(QStringLiteral("Price"))->mask, QStringLiteral("#,##0.00Fr"));
    EXPECT_EQ(fixture.report.detail().item(QStringLiteral("Memo"))->mask, QString());
    EXPECT_EQ(fixture.report.summary().item(QStringLiteral("Caption"))->caption, QStringLiteral("$ label"));
    // The summary line joins the label at x 0 with the calculated text at x 3. The -3 goes through
    // the rewritten mask and prints as "-3.00Fr".
    EXPECT_EQ(fixture.run(), (QStringList{"Widget 2 10.50Fr", "$ label -3.00Fr"}));
}

} // namespace

namespace {

TEST(PageBreaks, BandTallerThanAPageIsPlacedOnAPageOfItsOwnAndCut)
{
    Lines fixture;
    QStringList paragraphs;
    // Three hundred separate lines in one memo make the band far taller than the printable page.
    for (int n = 1; n <= 300; ++n)
        paragraphs << QStringLiteral("line%1").arg(n);
    fixture.rows.append({QStringLiteral("before"), qint64(1), money("1")});
    fixture.rows.append({paragraphs.join(u'\n'), qint64(2), money("2")});
    fixture.rows.append({QStringLiteral("after"), qint64(3), money("3")});
    // Stretch lets the memo, and with it the detail band, grow past its 0.2 inch to hold every
    // line.
    fixture.report.detail().item(QStringLiteral("Memo"))->stretch = true;
    TextLines out;
    ASSERT_EQ(layoutReport(fixture.report, out).status, RunStatus::Completed);
    EXPECT_EQ(out.pages, 3); // "before", the tall band alone, "after"
    EXPECT_EQ(out.lines.first(), QStringLiteral("before 1 $1.00"));
    EXPECT_EQ(out.lines.last(), QStringLiteral("after 3 $3.00"));
}

TEST(DataBinding, AnItemReadingAFieldTheSourceLacksStopsTheRunWithItsName)
{
    Lines fixture;
    fixture.rows.append({QStringLiteral("Widget"), qint64(2), money("10.5")});
    // The source has no field "Prise", so the run must stop when this item is bound.
    fixture.report.detail().addDataText(QStringLiteral("Misspelt"), QStringLiteral("Prise"), box(4, 0, 1, 0.2));
    TextLines out;
    // try/catch is used rather than EXPECT_THROW so the message text can be compared as well.
    try {
        layoutReport(fixture.report, out);
        // Reached only when layoutReport returns without throwing.
        ADD_FAILURE() << "the run went on";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "report item Misspelt reads the unknown field Prise");
    }
}

} // namespace
