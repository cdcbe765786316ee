/*
 * Builds the detailed and summary aging reports for either ledger from one layout, with
 * AgingLedger holding the field names and captions that differ. Each document joins a
 * PartyDocument over the selected, kept parties with an AgedRows source that follows the party
 * being printed. The detailed report prints AgedRows as a sub-detail under each party band and
 * sums the printed lines. The summary reads every row of a party in the party band's beforePrint
 * and accumulates Totals instead. In both, the title band's beforePrint resets the row source, and
 * in the summary the grand totals too, so each layout pass starts over.
 */
#include "AgingReport.h"

#include "AgedRows.h"
#include "PartyDocument.h"

#include "core/MoneyMetaType.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "l10n/LanguageManager.h"
#include "l10n/Text.h"
#include "report/DatasetSource.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tamdesk::arap {

using l10n::Text;
using report::Band;
using report::FontSpec;
using subledger::Side;

namespace {

// Every printed amount, on a row or a total, uses this mask.
const QString MoneyMask = QStringLiteral("$#,###,##0.00");

// What the two ledgers' agings differ in.
struct AgingLedger {
    const char* partyCode;
    const char* partyName;
    const char* balance;
    const char* comments;
    const char* telephone; // none on the payables
    // Null on the payables, which turns off the territory condition and the address on the party
    // heading.
    const char* territory;
    // Read only when territory is set; empty on the payables.
    std::array<const char*, 5> address;
    Text title;
    Text summaryListing;
    Text daysHeading;
    Text partyHeading;      // the summary's first column
    bool headingWithoutRows; // the detailed report heads every selected party, rows or not
    const char* columnPrefix;        // the detailed report's five columns
    const char* summaryColumnPrefix; // and the summary's
};

// Function-local statics, so the reference AgingDocument keeps stays valid for as long as the
// program runs.
const AgingLedger& ledgerOf(Side side)
{
    static const AgingLedger receivables{
        "Cli_code", "Cli_name", "Cli_current_bal", "Cli_comments", "Cli_tel", "Cli_terr",
        {"Cli_adr1", "Cli_adr2", "Cli_city", "Cli_country", "Cli_postal_code"},
        {"Aging of Client Accounts", "Âge des comptes-clients"}, {"Summary Listing", "Liste sommaire"},
        {"Day", "Jrs"}, {"Client Code", "Code client"}, false, "Car_col", "Car_col"};
    static const AgingLedger payables{
        "Sup_code", "Sup_name", "Sup_current_bal", "Sup_comments", nullptr, nullptr, {},
        {"Aging of Supplier Accounts", "Âge des comptes fournisseurs"}, {"Summary Listing", "Rapport sommaire"},
        {"Days", "Jrs."}, {"Supplier", "Fournisseur"}, true, "cap_col", "Cap_col"};
    return side == Side::Receivables ? receivables : payables;
}

// The clients or suppliers of a selection: a code range, in code order or, for clients, by salesrep.
PartySelection chosenParties(const AgingSelection& selection)
{
    const Side side = selection.options.side;
    // Salesrep order exists only on the receivables; for suppliers the flag is ignored here.
    const bool bySalesrep = side == Side::Receivables && selection.salesrepOrder;
    const PartyChoice choice{selection.fromParty, selection.toParty, {}, {}, {}, bySalesrep};
    PartySelection chosen = partySelection(side == Side::Receivables ? ClientFields : SupplierFields, choice);
    // The territory is compared exactly as typed; one of blanks only sets no condition.
    chosen.exactTerritory = true;
    // The payables have no territory field, so any text typed there is ignored.
    if (ledgerOf(side).territory && !selection.territory.trimmed().isEmpty())
        chosen.territoryPattern = selection.territory;
    return chosen;
}

// Zero balances are left out unless asked for.
std::function<bool(const db::Dataset&)> keptParties(const AgingSelection& selection)
{
    const char* balance = ledgerOf(selection.options.side).balance;
    const bool zeroBalance = selection.zeroBalance;
    // The lambda copies the field name and the flag, so it stays usable after `selection` is gone.
    return [=](const db::Dataset& party) { return zeroBalance || party.field(balance).asMoney() != db::Money(); };
}

struct AgingDocument : PartyDocument {
    AgingDocument(db::Database& company, const AgingPeriods& periods, const AgingSelection& selection) :
        PartyDocument(company, ledgerOf(selection.options.side).title(), chosenParties(selection), std::nullopt,
                      keptParties(selection)),
        ledger(ledgerOf(selection.options.side)),
        rows(company, source(), QString::fromLatin1(ledger.partyCode), periods, selection.options,
             !selection.salesrepOrder, l10n::currentLanguage())
    {
    }

    // Declared before rows, so it is set before rows reads ledger.partyCode in the constructor;
    // swapping the two members would read an unset reference.
    const AgingLedger& ledger;
    AgedRows rows;
};

// The six totals of the summary (the amount and the five columns), with no value before a row.
struct Totals {
    // Empty until the first add(), so a party or report with no reported rows prints blank totals
    // rather than zeros. Example: add(100, 2) then add(40, 0) leave 140 in [0], 40 in [1] and 100
    // in [3].
    std::optional<std::array<db::Money, 6>> amounts;

    void add(db::Money amount, int column)
    {
        if (!amounts)
            amounts.emplace();
        (*amounts)[0] += amount;
        (*amounts)[std::size_t(column) + 1] += amount;
    }
    QVariant value(int n) const { return amounts ? QVariant::fromValue((*amounts)[std::size_t(n)]) : QVariant(); }
};

struct AgingSummary : AgingDocument {
    using AgingDocument::AgingDocument;
    // Reset for each party line; all is reset once per run by the title band.
    Totals party;
    Totals all;
};

// The default height of 14 is the line height of the detail and sub-detail bands.
QRectF at(double left, double top, double width, double height = 14)
{
    return QRectF(left, top, width, height);
}

const FontSpec Bold{QStringLiteral("Arial"), 8, true};

// The page heading of both reports: the report date as typed in place of today's, the listing's
// name under the title.
Band& setUpHeading(AgingDocument& doc, const AgingSelection& selection, const reportform::ReportHeading& heading,
                   const QString& listing, double margin)
{
    report::ReportDefinition& report = doc.report;
    report.page.orientation = QPageLayout::Landscape;
    Band& header = reportform::setUpReport(report, heading, doc.ledger.title(), margin);
    // The system date item is hidden, and the typed report date takes its place and geometry.
    report::ReportItem* today = header.item(QStringLiteral("QRSysData1"));
    today->visible = false;
    header.addLabel(QStringLiteral("ReportDate"), l10n::text("Date : %1", "Date : %1").arg(selection.reportDateText),
                    today->geometry);
    const double width = reportform::printableWidth(report);
    // Centred, leaving 180 points at each side of the printable width.
    header.addLabel(QStringLiteral("Listing"), listing, at(180, reportform::HeadingLinesHeight, width - 360, 16)).alignment =
        Qt::AlignHCenter;
    return header;
}

void addHeading(Band& header, const char* name, const QString& caption, QRectF geometry, bool right = false)
{
    auto& label = header.addLabel(QString::fromLatin1(name), caption, geometry);
    label.font = Bold;
    if (right)
        label.alignment = Qt::AlignRight;
}

report::ReportItem& addMoney(Band& band, const QString& name, std::function<QVariant()> value, QRectF geometry)
{
    auto& amount = band.addCalcText(name, std::move(value), geometry);
    amount.alignment = Qt::AlignRight;
    amount.mask = MoneyMask;
    return amount;
}

constexpr double AmountWidth = 85;
// Five points more than AmountWidth, leaving a gap between columns; six amounts span 5 × 90 + 85 =
// 535 points.
constexpr double ColumnStep = 90;

// The six amount headings ("Amount" and the five period names) from `left`.
void addAmountHeadings(Band& header, const AgingPeriods& periods, double left, double top)
{
    addHeading(header, "AmountHeading", l10n::text("Amount", "Montant"), at(left, top, AmountWidth), true);
    // With left at 335, "Amount" sits at 335 and the period headings at 425, 515, 605, 695 and
    // 785.
    for (int n = 0; n < 5; ++n)
        addHeading(header, QStringLiteral("PeriodHeading%1").arg(n + 1).toLatin1().constData(),
                   periods.names[std::size_t(n)], at(left + (n + 1) * ColumnStep, top, AmountWidth), true);
}

// A line of six totals from `left`: `total(0)` the amount, `total(1)` to `total(5)` the columns.
void addTotals(Band& band, const QString& prefix, const std::function<QVariant(int)>& total, double left, double top)
{
    // Items are named prefix0 to prefix5; total is captured by copy, so the caller's function
    // object need not outlive the band.
    for (int n = 0; n < 6; ++n)
        addMoney(band, QStringLiteral("%1%2").arg(prefix).arg(n), [total, n] { return total(n); },
                 at(left + n * ColumnStep, top, AmountWidth));
}

// A memo under a line, one line high when empty.
void addComments(Band& band, const char* field, double top, double width)
{
    // stretch lets a long memo grow; the band's height is set to end one line below top.
    band.addDataText(QString::fromLatin1(field), QString::fromLatin1(field), at(75, top, width)).stretch = true;
    band.height = top + 14;
}

} // namespace

AgingPeriods agingPeriods(const db::Dataset& control, Side side)
{
    const std::string prefix = side == Side::Receivables ? "Ctrl_ar_" : "Ctrl_ap_";
    AgingPeriods periods;
    for (int n = 0; n < 5; ++n) {
        const std::string k = std::to_string(n + 1);
        // Fields days1 to days5 and dname1 to dname5 under the ledger's control prefix fill limits
        // and names 0 to 4.
        periods.limits[std::size_t(n)] = int(control.field(prefix + "days" + k).asInteger());
        periods.names[std::size_t(n)] = QString::fromStdString(control.field(prefix + "dname" + k).asText());
    }
    return periods;
}

std::unique_ptr<reportform::ReportDocument> buildAgingDetail(db::Database& company, const AgingPeriods& periods,
                                                            const AgingSelection& selection,
                                                            const reportform::ReportHeading& heading)
{
    auto document = std::make_unique<AgingDocument>(company, periods, selection);
    AgingDocument& doc = *document;
    const AgingLedger& ledger = doc.ledger;
    report::ReportDefinition& report = doc.report;
    Band& header = setUpHeading(doc, selection, heading, l10n::text("Detail Listing", "Rapport détaillé"),
                                report::millimetres(10));
    // Column headings sit 20 points below the heading lines, and the header ends 20 points below
    // them.
    const double top = reportform::HeadingLinesHeight + 20;
    const double amountLeft = 335;
    addHeading(header, "InvoiceHeading", l10n::text("Invoice #", "Facture"), at(0, top, 70));
    addHeading(header, "DateHeading", l10n::text("Date", "Date"), at(75, top, 65));
    addHeading(header, "DueDateHeading", l10n::text("Due date", "Date due"), at(145, top, 65));
    addHeading(header, "ReferenceHeading", l10n::text("Reference", "Référence"), at(215, top, 75));
    addHeading(header, "TypeHeading", l10n::text("Type", "Type"), at(295, top, 35));
    addAmountHeadings(header, periods, amountLeft, top);
    // The days column follows the six amounts: 335 + 6 × 90 = 875.
    addHeading(header, "DaysHeading", ledger.daysHeading(), at(amountLeft + 6 * ColumnStep, top, 40), true);
    header.height = top + 20;

    // The client or supplier heading, and the comments under it.
    Band& party = report.detail();
    party.height = 16;
    party.addDataText(QString::fromLatin1(ledger.partyCode), QString::fromLatin1(ledger.partyCode), at(0, 2, 70)).font = Bold;
    party.addDataText(QString::fromLatin1(ledger.partyName), QString::fromLatin1(ledger.partyName), at(75, 2, 250)).font = Bold;
    double next = 16;
    // A non-null territory means the receivables, so the address prints only for clients and only
    // when asked for.
    if (selection.address && ledger.territory) {
        const std::array<double, 5> lefts{330, 475, 600, 715, 810};
        const std::array<double, 5> widths{140, 120, 110, 90, 70};
        for (std::size_t n = 0; n < 5; ++n)
            party.addDataText(QString::fromLatin1(ledger.address[n]), QString::fromLatin1(ledger.address[n]),
                              at(lefts[n], 2, widths[n]));
    }
    if (ledger.telephone) {
        party.addLabel(QStringLiteral("TelephoneLabel"), l10n::text("Telephone:", "Téléphone:"), at(75, next, 60));
        party.addDataText(QString::fromLatin1(ledger.telephone), QString::fromLatin1(ledger.telephone), at(140, next, 150));
        // The telephone takes a second line: next becomes 30 and the band 32 high.
        next += 14;
        party.height = next + 2;
    }
    // addComments sets the band height to next + 14: 30 without a telephone, 44 with one.
    if (selection.comments)
        addComments(party, ledger.comments, next, 600);
    // A layout can run more than once; restarting makes the first party's first() read afresh even
    // when it is the party read last.
    report.title().beforePrint = [&doc](const report::PrintContext&) {
        doc.rows.restart();
        return true;
    };
    // For suppliers no check runs, so every selected supplier gets its heading.
    if (!ledger.headingWithoutRows) {
        // A client with no ledger rows at all gets no heading; rows the options leave out still
        // count, so a heading can print with no lines under it. A later first() for this party
        // before any next() keeps the row read here.
        party.beforePrint = [&doc](const report::PrintContext&) {
            doc.rows.first();
            return doc.rows.partyHasRows();
        };
    }

    auto& sub = report.addSubDetail(QStringLiteral("Rows"), doc.rows);
    Band& line = *sub.band;
    line.height = 14;
    const QString prefix = QString::fromLatin1(subledger::tablesOf(selection.options.side).rowPrefix);
    const auto rowField = [&](const char* name, QRectF geometry) -> report::ReportItem& {
        return line.addDataText(prefix + QString::fromLatin1(name), prefix + QString::fromLatin1(name), geometry);
    };
    rowField("invoice", at(0, 0, 70));
    rowField("date", at(75, 0, 65));
    rowField("du_date", at(145, 0, 65));
    rowField("ref", at(215, 0, 75));
    // "abrev" carries no ledger prefix, matching the special case in AgedRows::fieldIndex, and
    // prints the type's abbreviation rather than its code.
    line.addDataText(QStringLiteral("abrev"), QStringLiteral("abrev"), at(295, 0, 35));
    auto& amount = rowField("amount", at(amountLeft, 0, AmountWidth));
    amount.alignment = Qt::AlignRight;
    amount.mask = MoneyMask;
    for (int n = 1; n <= 5; ++n) {
        const QString column = QStringLiteral("%1%2").arg(QString::fromLatin1(ledger.columnPrefix)).arg(n);
        // Item names take ledger.columnPrefix ("cap_col" on the payables), while the field is
        // always the row prefix followed by colN; fieldIndex ignores case, and Car_col3 resolves
        // to period column 2.
        auto& item = line.addDataText(column, prefix + QStringLiteral("col%1").arg(n), at(amountLeft + n * ColumnStep, 0, AmountWidth));
        item.alignment = Qt::AlignRight;
        item.mask = MoneyMask;
    }
    rowField("days", at(amountLeft + 6 * ColumnStep, 0, 40)).alignment = Qt::AlignRight;

    // Six sums per party and six for the report, over the rows printed.
    std::array<report::Sum*, 6> partySums{};
    std::array<report::Sum*, 6> reportSums{};
    for (int n = 0; n < 6; ++n) {
        const auto value = [&doc, n] {
            // Sum 0 takes every line's amount; sum n takes it only when the row aged into column n
            // − 1, and zero otherwise. Example: a row of 100 in column 2 adds 100 to sums 0 and 3.
            return QVariant::fromValue(n == 0 || doc.rows.column() == n - 1 ? doc.rows.amount() : db::Money());
        };
        // Each value feeds two sums: one given the sub-detail footer for the party total, and one
        // over the whole report.
        partySums[std::size_t(n)] = &report.addSum(value, line, sub.footer);
        reportSums[std::size_t(n)] = &report.addSum(value, line);
    }
    Band& partyTotal = *sub.footer;
    partyTotal.height = 20;
    // The rule spans the six amounts: 6 × 90 − 5 = 535 points from amountLeft.
    partyTotal.addShape(QStringLiteral("TotalRule"), report::ShapeKind::HorizontalLine, at(amountLeft, 1, 6 * ColumnStep - 5, 2));
    addTotals(partyTotal, QStringLiteral("PartyTotal"), [partySums](int n) { return partySums[std::size_t(n)]->total(); },
              amountLeft, 4);

    Band& total = report.summary();
    total.height = 24;
    total.addLabel(QStringLiteral("TotalLabel"), l10n::text(" TOTAL ", " TOTAL"), at(215, 6, 110)).font = Bold;
    addTotals(total, QStringLiteral("ReportTotal"), [reportSums](int n) { return reportSums[std::size_t(n)]->total(); },
              amountLeft, 6);
    // The grand total prints only when every report sum has a value.
    total.beforePrint = [reportSums](const report::PrintContext&) {
        return std::all_of(reportSums.begin(), reportSums.end(), [](const report::Sum* sum) { return sum->hasValue(); });
    };
    return document;
}

std::unique_ptr<reportform::ReportDocument> buildAgingSummary(db::Database& company, const AgingPeriods& periods,
                                                             const AgingSelection& selection,
                                                             const reportform::ReportHeading& heading)
{
    auto document = std::make_unique<AgingSummary>(company, periods, selection);
    AgingSummary& doc = *document;
    const AgingLedger& ledger = doc.ledger;
    report::ReportDefinition& report = doc.report;
    // The margin is wider than the detail's (12.7 mm against 10 mm), and amounts start further
    // right, at 415, to make room for the name and phone.
    Band& header = setUpHeading(doc, selection, heading, ledger.summaryListing(), report::millimetres(12.7));
    const double top = reportform::HeadingLinesHeight + 20;
    const double amountLeft = 415;
    addHeading(header, "PartyHeading", ledger.partyHeading(), at(0, top, 70));
    addHeading(header, "NameHeading", l10n::text("Name", "Nom"), at(75, top, 230));
    if (ledger.telephone)
        addHeading(header, "PhoneHeading", l10n::text("Phone", "Téléphone"), at(310, top, 100));
    addAmountHeadings(header, periods, amountLeft, top);
    header.height = top + 20;

    // Every run totals afresh (a report laid out twice, to count its pages, say).
    report.title().beforePrint = [&doc](const report::PrintContext&) {
        // Clearing all here rather than per party lets the grand total gather over the whole run,
        // while a second layout pass does not add to the first.
        doc.all = Totals{};
        doc.rows.restart();
        return true;
    };
    // A line per party: its rows are read, aged and totalled here, never laid out.
    Band& line = report.detail();
    line.height = 14;
    line.addDataText(QString::fromLatin1(ledger.partyCode), QString::fromLatin1(ledger.partyCode), at(0, 0, 70));
    // Without a phone column the name widens to 335 points, over the space the phone would take
    // (310 to 410).
    line.addDataText(QString::fromLatin1(ledger.partyName), QString::fromLatin1(ledger.partyName),
                     at(75, 0, ledger.telephone ? 230 : 335));
    if (ledger.telephone)
        line.addDataText(QString::fromLatin1(ledger.telephone), QString::fromLatin1(ledger.telephone), at(310, 0, 100));
    // Read at print time from doc.party, which the band's beforePrint fills just before.
    addTotals(line, QString::fromLatin1(ledger.summaryColumnPrefix), [&doc](int n) { return doc.party.value(n); },
              amountLeft, 0);
    if (selection.comments)
        addComments(line, ledger.comments, 14, 600);
    line.beforePrint = [&doc](const report::PrintContext&) {
        doc.party = Totals{};
        // first() clears the invoice memory and the loop runs until next() sets eof, so each
        // party's rows age from scratch; every row read adds to both the party's and the report's
        // totals.
        for (doc.rows.first(); !doc.rows.eof(); doc.rows.next()) {
            doc.party.add(doc.rows.amount(), doc.rows.column());
            doc.all.add(doc.rows.amount(), doc.rows.column());
        }
        // Always true, so every kept party prints a line, with blank totals when it has no
        // reported rows.
        return true;
    };

    Band& total = report.summary();
    total.height = 24;
    total.addLabel(QStringLiteral("TotalLabel"), l10n::text(" TOTAL ", " TOTAL"), at(75, 6, 110)).font = Bold;
    addTotals(total, QStringLiteral("ReportTotal"), [&doc](int n) { return doc.all.value(n); }, amountLeft, 6);
    // The grand total prints only once some row has been added during the run.
    total.beforePrint = [&doc](const report::PrintContext&) { return doc.all.amounts.has_value(); };
    return document;
}

} // namespace tamdesk::arap
