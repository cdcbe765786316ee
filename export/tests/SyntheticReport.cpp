/*
 * Builds an in-memory ledger source and a report definition over it for the export tests, then
 * reads the report's own layout back as lines of text. The constructor fills source with generated
 * rows, then sets up the bands, a group on Account and two sums whose lambdas read source's
 * current row. PrintedPages takes the laid-out pages and sorts their text items into lines.
 * printedPages runs the layout into a PrintedPages and returns the pages it gathered.
 */
#include "SyntheticReport.h"

#include "core/Money.h"
#include "core/MoneyMetaType.h"
#include "report/Layout.h"
#include "report/Units.h"

#include <QApplication>
#include <QDate>

#include <map>

namespace tamdesk::exporting::test {

using namespace tamdesk::report;

namespace {

// All four values are in inches and each goes through inches(), so the band layouts below read in
// inches.
QRectF box(double left, double top, double width, double height) // inches
{
    return QRectF(inches(left), inches(top), inches(width), inches(height));
}

} // namespace

void ensureApplication()
{
    // QApplication keeps references to argc and argv, so they are static to outlive it; the
    // instance check makes any later call do nothing.
    static int argc = 1;
    static char name[] = "export_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

SyntheticReport::SyntheticReport(int rows)
    : source({QStringLiteral("Account"), QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Date"),
              QStringLiteral("Amount")})
{
    ensureApplication();
    for (int n = 1; n <= rows; ++n) {
        // Row 7's description starts with "=" so the exports meet text that looks like a formula.
        const QString description = n == 7 ? QStringLiteral("=SUM(A1:A2)") : QStringLiteral("Item %1").arg(n);
        // The raw amount is n × 1234567 − 40000000, negated on every third row: n=1 gives
        // −38765433, n=3 gives +36296299, n=33 gives −740711.
        const db::Money amount = db::Money::fromRaw((qint64(n) * 1234567 - 40000000) * (n % 3 == 0 ? -1 : 1));
        // Account steps by 10 every 12 rows (rows 1–12 give "1000", rows 13–24 give "1010"); Code
        // is n padded with zeros to five digits, e.g. "00007".
        source.append({QStringLiteral("%1").arg(1000 + (n - 1) / 12 * 10), QStringLiteral("%1").arg(n, 5, 10, QChar(u'0')),
                       description, QDate(2026, 1, 1).addDays(n), QVariant::fromValue(amount)});
    }
    report.master = &source;
    report.page.margins = QMarginsF(inches(0.5), inches(0.5), inches(0.5), inches(0.5));

    Band& header = report.pageHeader();
    header.height = inches(0.8);
    header.addLabel(QStringLiteral("Title"), QStringLiteral("Synthetic report"), box(0, 0, 3, 0.25));
    header.addSystemData(QStringLiteral("PageOf"), SystemData::PageOfPages, box(5, 0, 2.5, 0.25),
                         QStringLiteral("Page %1 of %2"))
        .alignment = Qt::AlignRight;
    header.addLabel(QStringLiteral("CodeHeading"), QStringLiteral("Code"), box(0, 0.4, 1, 0.2));
    header.addLabel(QStringLiteral("DescriptionHeading"), QStringLiteral("Description"), box(1.1, 0.4, 2.5, 0.2));
    header.addLabel(QStringLiteral("AmountHeading"), QStringLiteral("Amount"), box(5, 0.4, 1.5, 0.2)).alignment =
        Qt::AlignRight;

    // The lambdas here and in the sums capture this, so a SyntheticReport must stay where it was
    // built; a copy or move would leave them reading the old source.
    auto& group = report.addGroup(QStringLiteral("Account"), [this] { return source.value(QStringLiteral("Account")); });
    group.header->height = inches(0.3);
    group.header->addDataText(QStringLiteral("GroupAccount"), QStringLiteral("Account"), box(0, 0.05, 1, 0.2));

    Band& detail = report.detail();
    detail.height = inches(0.2);
    detail.addDataText(QStringLiteral("Code"), QStringLiteral("Code"), box(0, 0, 1, 0.2));
    detail.addDataText(QStringLiteral("Description"), QStringLiteral("Description"), box(1.1, 0, 2.5, 0.2));
    detail.addDataText(QStringLiteral("Date"), QStringLiteral("Date"), box(3.7, 0, 1, 0.2));
    auto& amount = detail.addDataText(QStringLiteral("Amount"), QStringLiteral("Amount"), box(5, 0, 1.5, 0.2));
    amount.alignment = Qt::AlignRight;
    amount.mask = QStringLiteral("#,##0.00");

    // The account sum gets the group footer as well as the detail band, while the grand sum gets
    // only the detail band; each total is read back through a lambda holding a reference to its
    // Sum.
    Sum& accountSum = report.addSum([this] { return source.value(QStringLiteral("Amount")); }, detail, group.footer);
    group.footer->height = inches(0.3);
    group.footer->addDataText(QStringLiteral("FooterAccount"), QStringLiteral("Account"), box(0, 0, 1, 0.2));
    group.footer->addLabel(QStringLiteral("TotalLabel"), QStringLiteral("Total"), box(1.1, 0, 2.5, 0.2));
    auto& total = group.footer->addCalcText(QStringLiteral("AccountTotal"), [&accountSum] { return accountSum.total(); },
                                            box(5, 0, 1.5, 0.2));
    total.alignment = Qt::AlignRight;
    total.mask = QStringLiteral("#,##0.00");

    Sum& grandSum = report.addSum([this] { return source.value(QStringLiteral("Amount")); }, detail);
    report.summary().height = inches(0.3);
    report.summary().addLabel(QStringLiteral("GrandLabel"), QStringLiteral("Grand total"), box(1.1, 0.05, 2.5, 0.2));
    auto& grand = report.summary().addCalcText(QStringLiteral("GrandTotal"), [&grandSum] { return grandSum.total(); },
                                               box(5, 0.05, 1.5, 0.2));
    grand.alignment = Qt::AlignRight;
    grand.mask = QStringLiteral("#,##0.00");

    report.pageFooter().height = inches(0.4);
    report.pageFooter().addLabel(QStringLiteral("Footer"), QStringLiteral("Confidential"), box(0, 0.1, 2, 0.2));
}

void PrintedPages::page(Page&& page)
{
    // Text items are keyed by top, then by left, so std::map yields lines top to bottom and texts
    // left to right; of two items at the same top and left, only the last is kept.
    std::map<double, std::map<double, const PageItem*>> rows;
    for (const PageItem& item : page.items)
        if (item.kind == PageItem::Kind::Text && !item.text.isEmpty())
            rows[item.rect.top()][item.rect.left()] = &item;
    std::vector<PrintedLine> lines;
    for (const auto& [y, items] : rows) {
        // The line's band type is taken from its leftmost item.
        PrintedLine line{report_->bandById(items.begin()->second->band)->type(), {}};
        for (const auto& [x, item] : items)
            line.texts << item->text;
        lines.push_back(line);
    }
    pages.push_back(std::move(lines));
}

std::vector<std::vector<PrintedLine>> printedPages(ReportDefinition& report)
{
    PrintedPages sink;
    layoutReport(report, sink);
    return sink.pages;
}

} // namespace tamdesk::exporting::test
