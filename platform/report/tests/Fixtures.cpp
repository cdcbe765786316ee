/*
 * Builds the shared test reports over in-memory sources and makes sure a QApplication exists. Each
 * constructor starts with ensureApplication, then fills or links its sources and points
 * report.master at a source it holds itself. Only then does it set the half-inch margins and add
 * bands and items. Sums tie a value read from the current row to the band whose prints add it and
 * the footer that shows it. The footer's calculated text reads the sum only when the footer
 * prints.
 */
#include "Fixtures.h"

#include <QApplication>

namespace tamdesk::report::test {

void ensureApplication()
{
    // Static storage because QApplication keeps using argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "report_tests";
    static char* argv[] = {name, nullptr};
    // Made only when none exists. It is never deleted and lasts until the test process ends.
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

ListReport::ListReport(int rows)
{
    ensureApplication();
    for (int n = 1; n <= rows; ++n)
        source.append({qint64(n), QStringLiteral("Row%1").arg(n)});
    report.master = &source;
    report.page.margins = QMarginsF(inches(0.5), inches(0.5), inches(0.5), inches(0.5));
    report.pageHeader().height = inches(1);
    report.pageHeader().addLabel(QStringLiteral("Title"), QStringLiteral("Listing"), box(0, 0, 3, 0.25));
    // Two placeholders, the page and the page count. Right alignment puts the text against the
    // box's right edge at 7.5 inches.
    report.pageHeader()
        .addSystemData(QStringLiteral("PageOf"), SystemData::PageOfPages, box(5, 0, 2.5, 0.25),
                       QStringLiteral("Page %1 of %2"))
        .alignment = Qt::AlignRight;
    report.detail().height = inches(0.25);
    report.detail().addDataText(QStringLiteral("Name"), QStringLiteral("Name"), box(0, 0, 2, 0.25));
    report.summary().height = inches(0.25);
    report.summary().addLabel(QStringLiteral("End"), QStringLiteral("EndOfList"), box(0, 0, 2, 0.25));
    report.pageFooter().height = inches(0.5);
    report.pageFooter().addLabel(QStringLiteral("Foot"), QStringLiteral("Confidential"), box(0, 0, 2, 0.25));
}

GroupedLines::GroupedLines()
{
    ensureApplication();
    report.master = &lines;
    report.page.margins = QMarginsF(inches(0.5), inches(0.5), inches(0.5), inches(0.5));
    // The key is read from the current line. A new header prints each time the account changes
    // from one line to the next.
    auto& group = report.addGroup(QStringLiteral("Account"), [this] { return lines.value(QStringLiteral("Account")); });
    group.header->height = inches(0.25);
    group.header->addDataText(QStringLiteral("GroupAccount"), QStringLiteral("Account"), box(0, 0, 1, 0.25));
    report.detail().height = inches(0.2);
    report.detail().addDataText(QStringLiteral("Memo"), QStringLiteral("Memo"), box(1, 0, 3, 0.2));
    auto& amount = report.detail().addDataText(QStringLiteral("Amount"), QStringLiteral("Amount"), box(5, 0, 1.5, 0.2));
    amount.alignment = Qt::AlignRight;
    amount.mask = QStringLiteral("#,##0.00");
    // Every detail row adds its Amount, and the group footer shows the account's total.
    Sum& sum = report.addSum([this] { return lines.value(QStringLiteral("Amount")); }, report.detail(), group.footer);
    group.footer->height = inches(0.3);
    group.footer->addDataText(QStringLiteral("FooterAccount"), QStringLiteral("Account"), box(0, 0, 1, 0.2));
    // The lambda holds a reference to the sum and reads it when the footer prints.
    auto& total = group.footer->addCalcText(QStringLiteral("AccountTotal"), [&sum] { return sum.total(); }, box(5, 0, 1.5, 0.2));
    total.alignment = Qt::AlignRight;
    total.mask = QStringLiteral("#,##0.00");
}

LedgerReport::LedgerReport()
{
    ensureApplication();
    report.master = &accounts;
    // Only the current account's lines are seen by the sub-detail.
    lines.linkTo(accounts, QStringLiteral("Account"), QStringLiteral("Account"));
    report.page.margins = QMarginsF(inches(0.5), inches(0.5), inches(0.5), inches(0.5));
    report.detail().height = inches(0.25);
    report.detail().addDataText(QStringLiteral("Account"), QStringLiteral("Account"), box(0, 0, 1, 0.25));
    report.detail().addDataText(QStringLiteral("Description"), QStringLiteral("Description"), box(1, 0, 3, 0.25));
    auto& sub = report.addSubDetail(QStringLiteral("Lines"), lines);
    sub.header->height = inches(0.25);
    sub.header->addLabel(QStringLiteral("MemoHeading"), QStringLiteral("Memo"), box(1, 0, 1, 0.25));
    sub.band->height = inches(0.2);
    auto& memo = sub.band->addDataText(QStringLiteral("Memo"), QStringLiteral("Memo"), box(1, 0, 2, 0.2));
    // The memo can grow the line band when its text needs more height.
    memo.stretch = true;
    auto& amount = sub.band->addDataText(QStringLiteral("Amount"), QStringLiteral("Amount"), box(5, 0, 1.5, 0.2));
    amount.alignment = Qt::AlignRight;
    amount.mask = QStringLiteral("#,##0.00");
    Sum& sum = report.addSum([this] { return lines.value(QStringLiteral("Amount")); }, *sub.band, sub.footer);
    sub.footer->height = inches(0.3);
    sub.footer->addLabel(QStringLiteral("TotalLabel"), QStringLiteral("AccountTotal"), box(1, 0, 2, 0.2));
    auto& total = sub.footer->addCalcText(QStringLiteral("Total"), [&sum] { return sum.total(); }, box(5, 0, 1.5, 0.2));
    total.alignment = Qt::AlignRight;
    total.mask = QStringLiteral("#,##0.00");
}

} // namespace tamdesk::report::test
