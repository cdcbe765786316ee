/*
 * Turns one journal's posted general-ledger lines into a report built wholly in memory.
 * readJournalSelection checks the typed period and dates before anything is read. journalColumns
 * resolves the six column accounts once from the first rows of ctrl and Pndept, and columnOf then
 * places each line. buildTransactionJournal reads, filters and sorts the lines, fills the lines
 * source and the per-account summary source, and only then lays out the bands, so every total it
 * prints is a figure fixed at build time.
 */
#include "TransactionJournal.h"
#include "kit/core/TypedPeriod.h"
#include "kit/core/WholeNumber.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "core/MoneyMetaType.h"
#include "db/Table.h"
#include "l10n/Formatter.h"
#include "report/MemorySource.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace tamdesk::gl {

using db::Money;
using report::Band;
using report::FontSpec;

// Out-of-range numbers are clamped, not refused: 0 or less names the sales journal, and 7 or more
// names the salaries disbursements journal.
l10n::Text journalName(int journal)
{
    static const l10n::Text names[] = {{"Sales journal", "Journal des ventes"},
                                       {"Cash receipts journal", "Journal caisse-recettes"},
                                       {"Purchases journal", "Journal des achats"},
                                       {"Cash disbursements journal", "Journal caisse déboursés"},
                                       {"Salaries journal", "Journal des salaires"},
                                       {"Salaries disbursements journal", "Journal des déboursés salaires"}};
    return names[std::clamp(journal, 1, PayrollJournals) - 1];
}

namespace {

// Where each column's account comes from: a field, and whether the column stays empty at 0.
struct ColumnSource {
    const char* field;
    bool optional;
};

// One row per journal in journal order, one entry per printed column. A null field leaves its
// column empty whatever the records hold, which is why the salaries disbursements journal shows
// only two account columns.
const ColumnSource columnSources[PayrollJournals][6] = {
    {{"Ctrl_ar_accnt", false}, {"Ctrl_bank_accnt1", false}, {"Ctrl_Pro_tax_accnt", false}, {"Ctrl_fed_tax_accnt", false},
     {"Ctrl_sales_accnt1", true}, {"Ctrl_sales_accnt2", true}},
    {{"Ctrl_ar_accnt", false}, {"Ctrl_bank_accnt1", false}, {"Ctrl_cr_accnt1", true}, {"Ctrl_cr_accnt2", true},
     {"Ctrl_cr_accnt3", true}, {"Ctrl_cr_accnt4", true}},
    {{"Ctrl_ap_accnt", false}, {"Ctrl_Pro_tax_accnt", false}, {"Ctrl_fed_tax_accnt", false}, {"Ctrl_ap_purch_accnt1", true},
     {"Ctrl_ap_purch_accnt2", true}, {"Ctrl_ap_purch_accnt3", true}},
    {{"Ctrl_ap_accnt", false}, {"Ctrl_bank_accnt1", false}, {"Ctrl_ap_disb_accnt1", true}, {"Ctrl_ap_disb_accnt2", true},
     {"Ctrl_ap_disb_accnt3", true}, {"Ctrl_ap_disb_accnt4", true}},
    {{"Pndept_salary_e", true}, {"Pndept_net_sal_p", true}, {"Pndept_UIC_p", true}, {"Pndept_pro_tax_p", true},
     {"Pndept_fed_tax_p", true}, {"Pndept_RRQ_p", true}},
    {{"Pndept_net_sal_p", true}, {"Ctrl_bank_accnt1", true}, {nullptr, true}, {nullptr, true}, {nullptr, true}, {nullptr, true}},
};

// The first row of a table, field by field; nothing when the table is missing or empty.
class FirstRow {
public:
    // Only integer and smallint fields are kept, so a field of any other type reads as absent,
    // just like a field of a missing table.
    FirstRow(db::Database& company, const char* table)
    {
        if (!company.catalogue().exists(table))
            return;
        db::Dataset first(company);
        first.setTableName(table);
        first.open();
        first.first();
        if (!first.isEmpty())
            for (const auto& field : first.fields())
                if (field->type() == db::FieldType::Integer || field->type() == db::FieldType::Smallint)
                    values_[field->name()] = field->asInteger();
        first.close();
    }
    // Gives 0 for a field not kept, the same as an account of 0, so a caller that must tell the
    // two apart asks has() first.
    std::int64_t value(const char* field) const
    {
        const auto found = values_.find(field);
        return found == values_.end() ? 0 : found->second;
    }
    bool has(const char* field) const { return values_.count(field) > 0; }

private:
    std::map<std::string, std::int64_t> values_;
};

} // namespace

// Each field is looked up in the control record first and, only when the control record has no
// such field, in the first department row; absent from both, it reads 0. For journal 6 with no
// department, Pndept_net_sal_p reads 0 and is optional, so column 0 stays empty, while
// Ctrl_bank_accnt1 gives 1010 in column 1.
JournalColumns journalColumns(db::Database& company, int journal)
{
    const FirstRow control(company, "ctrl");
    const FirstRow department(company, "Pndept");
    JournalColumns columns;
    for (int n = 0; n < 6; ++n) {
        // The same clamp as journalName, so the columns always belong to the journal whose title
        // is printed.
        const ColumnSource& source = columnSources[std::clamp(journal, 1, PayrollJournals) - 1][n];
        if (!source.field)
            continue;
        const std::int64_t account = control.has(source.field) ? control.value(source.field) : department.value(source.field);
        // A required column keeps its account even at 0; an optional one stays nullopt at 0.
        if (account != 0 || !source.optional)
            columns[size_t(n)] = account;
    }
    return columns;
}

// The scan starts at column 0, so an account heading two columns lands in the leftmost: with
// {1200, 1010, 1200, …}, account 1200 gives 0, never 2. An empty column never equals any account.
std::optional<int> columnOf(const JournalColumns& columns, std::int64_t account)
{
    for (int n = 0; n < 6; ++n)
        if (columns[size_t(n)] == account)
            return n;
    return std::nullopt;
}

// The period is checked first, so when both period and date are bad, only the period's refusal
// comes back. Dates are trimmed and then parsed in the current regional format. The journal passes
// through unchecked, and a from date after the to date is accepted; it selects no lines.
TypedJournalSelection readJournalSelection(int journal, const QString& period, const QString& from, const QString& to)
{
    const auto p = kitcore::typedPeriod(period, kitcore::anyWholePeriod);
    if (!p.period)
        return {std::nullopt, p.refusal};
    const l10n::Formatter formats;
    const auto first = formats.parseDate(from.trimmed());
    const auto last = formats.parseDate(to.trimmed());
    if (!first || !last)
        return {std::nullopt, l10n::text("Not a valid date.", "Date non valide.")};
    return {JournalSelection{journal, *p.period, *first, *last}, {}};
}

namespace {

// Line amounts print negatives with a leading minus; Currency, used for the totals and the
// summary, adds a dollar sign.
const QString Amount = QStringLiteral("#,##0.00;-#,##0.00");
const QString Currency = QStringLiteral("$#,##0.00");

// Owns both memory sources beside the report that reads them, so they live as long as the
// document. The lines columns by index are: 0 date, 1 reference, 2 description, 3 to 8 the six
// account columns, 9 the pair's account, 10 the pair's amount, and 11 the Summary key; each row
// built below must keep this order.
struct JournalReport : reportform::ReportDocument {
    JournalReport() :
        ReportDocument(QStringLiteral("Transaction journal")),
        lines({"Gla_date", "Gla_reference", "Gla_desc", "col1_amt", "col2_amt", "col3_amt", "col4_amt", "col5_amt",
               "col6_amt", "col7_accnt", "col8_amt", "Summary"}),
        summary({"Summary", "Tmp_account", "Tmp_debit", "Tmp_credit", "Tmp_desc"})
    {
    }
    report::MemorySource lines;
    report::MemorySource summary;
};

struct Line {
    QDate date;
    QString reference;
    QString description;
    std::int64_t account;
    Money amount;
};

QRectF at(double left, double top, double width, double height = 16)
{
    return QRectF(left, top, width, height);
}

constexpr double ColumnLeft = 335;
constexpr double ColumnStep = 85;
constexpr double ColumnWidth = 80;
// The pair starts right after the sixth column: 335 + 6 × 85 = 845 for the account, and 845 + 45 =
// 890 for its amount, which runs on to the printable width.
constexpr double PairAccountLeft = ColumnLeft + 6 * ColumnStep;
constexpr double PairAmountLeft = PairAccountLeft + 45;

} // namespace

std::unique_ptr<reportform::ReportDocument> buildTransactionJournal(db::Database& company, const JournalSelection& selection,
                                                                   const reportform::ReportHeading& heading)
{
    auto document = std::make_unique<JournalReport>();
    const JournalColumns columns = journalColumns(company, selection.journal);

    std::vector<Line> selected;
    db::Dataset posted(company);
    posted.setTableName("gla");
    posted.setIndexName("Gla_jrnl_period");
    posted.open();
    // Both ends of the range are the same (journal, period) key, so only that journal's lines of
    // that one period are visited.
    posted.setRange({db::Value(selection.journal), db::Value(selection.period)},
                    {db::Value(selection.journal), db::Value(selection.period)});
    for (posted.first(); !posted.eof() && !posted.isEmpty(); posted.next()) {
        const Money amount = posted.field("Gla_amount").asMoney();
        // Zero amounts and undated lines are dropped before the date test. The range includes both
        // ends, so from = to = 10/02/2026 still takes that day's lines.
        if (amount == Money() || posted.field("Gla_date").isNull())
            continue;
        const QDate date = posted.field("Gla_date").asDate().toQDate();
        if (date < selection.from || date > selection.to)
            continue;
        selected.push_back({date, QString::fromStdString(posted.field("Gla_reference").asText()),
                            QString::fromStdString(posted.field("Gla_desc").asText()), posted.field("Gla_accnt").asInteger(),
                            amount});
    }
    posted.close();
    // By reference, then date; lines alike in both keep the order they were posted in.
    std::stable_sort(selected.begin(), selected.end(), [](const Line& a, const Line& b) {
        // QString compares by character codes, so references sort as text: "S10" comes before
        // "S9".
        return std::tie(a.reference, a.date) < std::tie(b.reference, b.date);
    });

    struct SummaryRow {
        Money debit, credit;
    };
    // An ordered map, so the summary lists accounts in ascending number whatever order the lines
    // came in.
    std::map<std::int64_t, SummaryRow> byAccount;
    // Indexes 0 to 5 are the six columns and index 6 is the pair's amount.
    std::array<Money, 7> totals{};
    for (std::size_t n = 0; n < selected.size(); ++n) {
        const Line& line = selected[n];
        // Summary is 1 on the last line only, and every summary row carries 1, so linking on that
        // column hangs the whole summary, and the totals band with it, under the last line alone.
        // With no line selected, neither prints.
        std::vector<QVariant> row{line.date, line.reference, line.description, {}, {}, {}, {}, {}, {}, {}, {},
                                  qint64(n + 1 == selected.size() ? 1 : 0)};
        // A line goes into its account's column or into the pair, never both, so each total adds
        // exactly the amounts printed above it.
        if (const auto column = columnOf(columns, line.account)) {
            row[size_t(3 + *column)] = QVariant::fromValue(line.amount);
            totals[size_t(*column)] += line.amount;
        } else {
            row[9] = qint64(line.account);
            row[10] = QVariant::fromValue(line.amount);
            totals[6] += line.amount;
        }
        document->lines.append(std::move(row));
        SummaryRow& account = byAccount[line.account];
        // Zero amounts were skipped above, so each line is either a debit or a credit. A credit is
        // kept positive: −500.00 adds 500.00 to the account's credit.
        if (line.amount > Money())
            account.debit += line.amount;
        else
            account.credit -= line.amount;
    }
    db::Table glm(company, "glm");
    const int descriptionField = glm.fieldIndex("Glm_description");
    Money summaryDebit, summaryCredit;
    for (const auto& [account, row] : byAccount) {
        // An account missing from the chart still gets its summary row, with a blank description.
        const auto chart = glm.readByKey({db::Value(account)});
        document->summary.append({qint64(1), qint64(account), QVariant::fromValue(row.debit), QVariant::fromValue(row.credit),
                                  chart ? QString::fromStdString(chart->values[size_t(descriptionField)].toText()) : QString()});
        summaryDebit += row.debit;
        summaryCredit += row.credit;
    }
    document->summary.linkTo(document->lines, QStringLiteral("Summary"), QStringLiteral("Summary"));

    report::ReportDefinition& report = document->report;
    report.master = &document->lines;
    // setUpReport returns a heading band laid out for portrait, and the switch to landscape after
    // it is why the loop below respreads that band.
    Band& header = reportform::setUpReport(report, heading, journalName(selection.journal)());
    report.page.orientation = QPageLayout::Landscape;
    const double width = reportform::printableWidth(report);
    // The heading lines were laid out for portrait: spread the right-hand ones to the new width.
    for (const auto& item : header.items())
        if (item->geometry.right() > 600)
            item->geometry.moveRight(width);
        else if (item->geometry.left() > 100)
            item->geometry.setWidth(width - 2 * item->geometry.left());
    // Items added from here on are already placed for landscape. They must come after the
    // respread, because the loop would otherwise move or resize them too; a column heading at left
    // 335 would be given width − 670.
    const double top = reportform::HeadingLinesHeight;
    // This report's own captions are English in both languages.
    header.item(QStringLiteral("QRSysData2"))->caption = QStringLiteral("Time : %1");
    header.addLabel("Period_label", QStringLiteral("Period : %1").arg(selection.period), at(0, top, 200));
    const FontSpec bold{QStringLiteral("Arial"), 8, true};
    header.addLabel("DateHeading", QStringLiteral("Date"), at(0, top + 20, 65)).font = bold;
    auto& referenceHeading = header.addLabel("ReferenceHeading", QStringLiteral("Reference"), at(70, top + 20, 70));
    referenceHeading.font = bold;
    referenceHeading.alignment = Qt::AlignRight;
    header.addLabel("DescriptionHeading", QStringLiteral("Description"), at(150, top + 20, 180)).font = bold;
    for (int n = 0; n < 6; ++n) {
        // A column with no account gets a blank heading, while a required one with account 0 shows
        // "0".
        auto& label = header.addLabel(QStringLiteral("Col%1_head").arg(n + 1),
                                      columns[size_t(n)] ? QString::number(*columns[size_t(n)]) : QString(),
                                      at(ColumnLeft + n * ColumnStep, top + 20, ColumnWidth));
        label.font = bold;
        label.alignment = Qt::AlignRight;
    }
    header.addLabel("Col7_head", QStringLiteral("Account #"), at(PairAccountLeft, top + 20, 45)).font = bold;
    // Like its detail field and its total, the amount heading runs from 890 to the printable
    // width, so it follows the landscape width.
    auto& amountHeading = header.addLabel("Col8_head", QStringLiteral("Amount"), at(PairAmountLeft, top + 20, width - PairAmountLeft));
    amountHeading.font = bold;
    amountHeading.alignment = Qt::AlignRight;
    header.height = top + 40;

    Band& detail = report.detail();
    detail.height = 16;
    detail.addDataText("Gla_date", "Gla_date", at(0, 0, 65));
    detail.addDataText("Gla_reference", "Gla_reference", at(70, 0, 70)).alignment = Qt::AlignRight;
    detail.addDataText("Gla_desc", "Gla_desc", at(150, 0, 180)).stretch = true;
    for (int n = 0; n < 6; ++n) {
        const QString field = QStringLiteral("col%1_amt").arg(n + 1);
        auto& amount = detail.addDataText(field, field, at(ColumnLeft + n * ColumnStep, 0, ColumnWidth));
        amount.alignment = Qt::AlignRight;
        amount.mask = Amount;
    }
    detail.addDataText("col7_accnt", "col7_accnt", at(PairAccountLeft, 0, 45));
    auto& pairAmount = detail.addDataText("col8_amt", "col8_amt", at(PairAmountLeft, 0, width - PairAmountLeft));
    pairAmount.alignment = Qt::AlignRight;
    pairAmount.mask = Amount;

    // Under the last line: the column totals, then on a new page the summary by account.
    auto& accounts = report.addSubDetail(QStringLiteral("AccountSummary"), document->summary);
    // The totals band is the sub-detail's header, so it prints once, before the summary rows,
    // right under the last journal line.
    Band& totalsBand = *accounts.header;
    totalsBand.height = 26;
    for (int n = 0; n < 7; ++n) {
        const double left = n < 6 ? ColumnLeft + n * ColumnStep : PairAmountLeft;
        const double columnWidth = n < 6 ? ColumnWidth : width - PairAmountLeft;
        totalsBand.addShape(QStringLiteral("SumRule%1").arg(n + 1), report::ShapeKind::HorizontalLine, at(left, 0, columnWidth, 3));
        auto& total = totalsBand.addCalcText(n < 6 ? QStringLiteral("Col%1_sum").arg(n + 1) : QStringLiteral("Amount_sum"),
                                             [value = totals[size_t(n)]] { return QVariant::fromValue(value); },
                                             at(left, 5, columnWidth));
        total.alignment = Qt::AlignRight;
        total.mask = Currency;
    }
    // A child of the totals band that forces a new page: the summary headings, and the summary
    // under them, always start a page of their own, so a journal with any line has at least two
    // pages.
    Band& summaryHeader = totalsBand.child();
    summaryHeader.forceNewPage = true;
    summaryHeader.height = 20;
    const FontSpec underlined{QStringLiteral("Arial"), 8, true, false, true};
    const struct {
        const char* name;
        l10n::Text caption;
        double left;
        bool right;
    } summaryHeadings[] = {{"SummaryAccountHeading", {"Account #", "# Compte"}, 0, false},
                           {"SummaryDebitHeading", {"Debit", "Débit"}, 100, true},
                           {"SummaryCreditHeading", {"Credit", "Crédit"}, 200, true},
                           {"SummaryDescriptionHeading", {"Account description", "Description du compte"}, 320, false}};
    for (const auto& h : summaryHeadings) {
        // Unlike the column captions, these headings are read through l10n::Text and follow the
        // current language; amount headings are 95 wide and the others 250.
        auto& label = summaryHeader.addLabel(h.name, h.caption(), at(h.left, 0, h.right ? 95 : 250));
        label.font = underlined;
        if (h.right)
            label.alignment = Qt::AlignRight;
    }
    Band& summaryLine = *accounts.band;
    summaryLine.height = 16;
    summaryLine.addDataText("Tmp_account", "Tmp_account", at(0, 0, 95));
    for (const auto& [field, left] : {std::pair{"Tmp_debit", 100.0}, std::pair{"Tmp_credit", 200.0}}) {
        auto& amount = summaryLine.addDataText(field, field, at(left, 0, 95));
        amount.alignment = Qt::AlignRight;
        amount.mask = Currency;
    }
    summaryLine.addDataText("Tmp_desc", "Tmp_desc", at(320, 0, 400));
    Band& summaryTotal = *accounts.footer;
    summaryTotal.height = 26;
    // The rule is a fixed 720 wide, which is where the description column ends (320 + 400), not
    // the page width.
    summaryTotal.addShape("SummaryRule", report::ShapeKind::HorizontalLine, at(0, 0, 720, 3));
    summaryTotal.addLabel("SummaryTotalLabel", QStringLiteral("Total"), at(0, 6, 95)).alignment = Qt::AlignRight;
    // Both totals are sums of the summary rows above and need not balance: debits of 575.00 and
    // 10.00 print as $585.00 against credits of $575.00.
    for (const auto& [name, value, left] : {std::tuple{"SummaryDebit", summaryDebit, 100.0},
                                            std::tuple{"SummaryCredit", summaryCredit, 200.0}}) {
        auto& total = summaryTotal.addCalcText(name, [value] { return QVariant::fromValue(value); }, at(left, 6, 95));
        total.alignment = Qt::AlignRight;
        total.mask = Currency;
    }
    return document;
}

} // namespace tamdesk::gl
