/*
 * Checks a general ledger selection and builds its report definition. The chart is read once into
 * an in-memory master of the accounts in range, each with its opening balance for the period. A
 * LedgerLines source follows that master as its sub-detail. One LedgerTotals object is fed by the
 * bands' beforePrint hooks in print order: startAccount on each account band, addLine on each line
 * band and endAccount on each sub-detail footer. Footer and summary amounts are callbacks that
 * read those running totals when they print, so their values depend on that order.
 */
#include "GeneralLedger.h"
#include "kit/core/CodeRange.h"
#include "kit/core/TypedPeriod.h"
#include "kit/core/WholeNumber.h"

#include "LedgerFigures.h"
#include "LedgerLines.h"

#include "ledger/AccountReader.h"

#include "db/Database.h"
#include "core/MoneyMetaType.h"
#include "l10n/Text.h"
#include "report/MemorySource.h"

namespace tamdesk::gl {

using db::Money;
using report::Band;
using report::FontSpec;

std::optional<QString> generalLedgerRefusal(const GeneralLedgerSelection& selection)
{
    // A blank bound is accepted and leaves that end of the range open. Any other text is passed to
    // wholeNumber as typed, untrimmed.
    for (const QString& bound : {selection.fromAccount, selection.toAccount})
        if (!bound.trimmed().isEmpty() && !kitcore::wholeNumber(bound))
            return l10n::text("Not a valid account number.", "Numéro de compte non valide.");
    // anyWholePeriod sets which periods typedPeriod accepts, and its refusal text is returned
    // unchanged; the selection passes only when a period comes back.
    if (const auto typed = kitcore::typedPeriod(selection.period, kitcore::anyWholePeriod); !typed.period)
        return typed.refusal;
    return std::nullopt;
}

namespace {

// Number mask shared by every amount: thousands separators and two decimals, with negatives shown
// with a leading minus.
const QString Amount = QStringLiteral("#,##0.00;-#,##0.00");
constexpr int ReadOncePageCacheKiB = 4096;

// Owns the sources and the totals that the bands' hooks reference, so the report is usable only
// while this object lives. Member order matters: accounts is built before lines, whose constructor
// looks up Glm_account in it.
struct GeneralLedgerReport : reportform::ReportDocument {
    GeneralLedgerReport(db::Database& company, std::int64_t period) :
        ReportDocument(QStringLiteral("General Ledger")), accounts({"Glm_account", "Glm_description", "Opening_bal"}),
        lines(company, accounts, period), totals(period)
    {
    }
    // Master rows hold the account number, description and opening balance, in the order
    // forEachAccount yields them, filtered by the range.
    report::MemorySource accounts;
    LedgerLines lines;
    LedgerTotals totals;
};

// The default height of 16 is the line band's height.
QRectF at(double left, double top, double width, double height = 16)
{
    return QRectF(left, top, width, height);
}

// The value is computed by the callback when the item prints rather than read from a field; every
// such amount is 100 wide and right aligned.
void addAmount(Band& band, const char* name, std::function<QVariant()> value, double left, double top)
{
    auto& amount = band.addCalcText(name, std::move(value), at(left, top, 100));
    amount.alignment = Qt::AlignRight;
    amount.mask = Amount;
}

void addDoubleRule(Band& band, const char* name, double left, double top)
{
    band.addShape(QString::fromLatin1(name), report::ShapeKind::TopAndBottom, at(left, top, 100, 4));
}

} // namespace

std::unique_ptr<reportform::ReportDocument> buildGeneralLedger(db::Database& company, const GeneralLedgerSelection& selection,
                                                              const reportform::ReportHeading& heading)
{
    // Falls back to 0 when the text is not a whole number, so callers are expected to have checked
    // it with generalLedgerRefusal first.
    const std::int64_t period = kitcore::wholeNumber(selection.period).value_or(0);
    // The lines are read once, in order: a small page cache serves that as well as a large one, and
    // the report's memory stays the same whatever the ledger's size.
    company.setPageCacheSize(ReadOncePageCacheKiB);
    auto document = std::make_unique<GeneralLedgerReport>(company, period);
    const kitcore::CodeRange accounts = kitcore::codeRange(selection.fromAccount, selection.toAccount);
    // Reads the whole chart once and keeps only accounts in range. The opening balance is computed
    // here per account, not when the band prints.
    ledger::forEachAccount(company, [&](const ledger::AccountRow& row) {
        if (!accounts.contains(row.account))
            return;
        document->accounts.append({qint64(row.account), QString::fromStdString(row.description),
                                   QVariant::fromValue(openingBalance(row.balances, period))});
    });

    report::ReportDefinition& report = document->report;
    report.master = &document->accounts;
    Band& header = reportform::setUpReport(report, heading, l10n::text("General Ledger", "Grand Livre"));
    const double top = reportform::HeadingLinesHeight;
    // The comparison is on text, so only a trimmed 14 is shown as All; any other entry is shown as
    // typed.
    const QString periodLabel =
        selection.period.trimmed() == QLatin1String("14") ? l10n::text("All.", "Toutes.") : selection.period;
    header.addLabel("PeriodLabel", l10n::text("Period : %1", "Période : %1").arg(periodLabel), at(0, top, 200));
    header.height = top + 20;

    const FontSpec bold{QStringLiteral("Arial"), 8, true};
    Band& columns = report.columnHeader();
    columns.height = 20;
    columns.addLabel("AccountHeading", l10n::text("Account #", "Compte"), at(0, 0, 80)).font = bold;
    columns.addLabel("DescriptionHeading", l10n::text("Description", "Description"), at(90, 0, 300)).font = bold;
    auto& amountHeading = columns.addLabel("AmountHeading", l10n::text("Amount", "Montant"), at(620, 0, 100));
    amountHeading.font = bold;
    amountHeading.alignment = Qt::AlignRight;

    // The hooks below capture doc and bands by reference. These live inside the heap document
    // returned to the caller, so the hooks stay valid as long as it is kept.
    GeneralLedgerReport& doc = *document;
    Band& account = report.detail();
    account.height = 24;
    account.addDataText("Glm_account", "Glm_account", at(0, 2, 80)).font = bold;
    account.addDataText("Glm_description", "Glm_description", at(90, 2, 400)).font = bold;
    auto& opening = account.addDataText("Opening_bal", "Opening_bal", at(620, 2, 100));
    opening.alignment = Qt::AlignRight;
    opening.mask = Amount;
    addDoubleRule(account, "OpeningRule", 620, 19);
    // doc.lines.first() must run here, once per account, because LedgerLines takes the account
    // number from the master's current row at that moment. startAccount resets the account's
    // figures from the same row's opening balance.
    account.beforePrint = [&doc, &account](const report::PrintContext&) {
        doc.totals.startAccount(doc.accounts.value(QStringLiteral("Opening_bal")).value<Money>());
        // The double rule closes an account without lines: its opening balance is its balance.
        doc.lines.first();
        account.item(QStringLiteral("OpeningRule"))->visible = doc.lines.eof();
        return true;
    };

    // For each account the sub-detail walks doc.lines with first, next and eof.
    auto& sub = report.addSubDetail(QStringLiteral("Lines"), doc.lines);
    sub.header->height = 18;
    const struct {
        const char* name;
        l10n::Text caption;
        double left;
        double width;
    } lineHeadings[] = {{"DateHeading", {"Date", "Date"}, 20, 70},
                        {"PeriodHeading", {"Period", "Période"}, 95, 45},
                        {"JournalHeading", {"Journal", "Journal"}, 145, 45},
                        {"ReferenceHeading", {"Reference", "Référence"}, 195, 100},
                        {"LineDescriptionHeading", {"Description", "Description"}, 300, 250}};
    for (const auto& heading : lineHeadings)
        sub.header->addLabel(heading.name, heading.caption(), at(heading.left, 0, heading.width)).font = bold;
    auto& lineAmountHeading = sub.header->addLabel("LineAmountHeading", l10n::text("Amount", "Montant"), at(520, 0, 100));
    lineAmountHeading.font = bold;
    lineAmountHeading.alignment = Qt::AlignRight;

    Band& line = *sub.band;
    line.height = 16;
    line.addDataText("Gla_date", "Gla_date", at(20, 0, 70));
    line.addDataText("Gla_period", "Gla_period", at(95, 0, 45));
    line.addDataText("Gla_jrnl", "Gla_jrnl", at(145, 0, 45));
    line.addDataText("Gla_reference", "Gla_reference", at(195, 0, 100));
    line.addDataText("Gla_desc", "Gla_desc", at(300, 0, 215)).stretch = true;
    auto& amount = line.addDataText("Gla_amount", "Gla_amount", at(520, 0, 100));
    amount.alignment = Qt::AlignRight;
    amount.mask = Amount;
    // The period and amount come from the line LedgerLines holds in memory as current.
    line.beforePrint = [&doc](const report::PrintContext&) {
        doc.totals.addLine(doc.lines.period(), doc.lines.amount());
        return true;
    };

    Band& footer = *sub.footer;
    footer.height = 24;
    // Finishes the account: endAccount adds the opening balance into the ending balance. It also
    // moves the account's share of the balance columns from the opening balance to the ending
    // balance.
    footer.beforePrint = [&doc](const report::PrintContext&) {
        doc.totals.endAccount();
        return true;
    };
    footer.addShape("TotalRule", report::ShapeKind::HorizontalLine, at(520, 0, 100, 2));
    addAmount(footer, "Curr_1", [&doc] { return QVariant::fromValue(doc.totals.transactionTotal()); }, 520, 3);
    addAmount(footer, "Curr_2", [&doc] { return QVariant::fromValue(doc.totals.endingBalance()); }, 620, 3);
    addDoubleRule(footer, "EndingRule", 620, 19);

    // Grand totals over all printed accounts. The lines' debits and credits come first, with
    // credits summed as negatives, then the debit and credit balance columns.
    Band& summary = report.summary();
    summary.height = 44;
    summary.addLabel("TransactionsLabel", l10n::text("Transactions", "Transactions"), at(300, 4, 200)).font = bold;
    addAmount(summary, "Curr_3", [&doc] { return QVariant::fromValue(doc.totals.linesDebit()); }, 520, 4);
    addAmount(summary, "Curr_4", [&doc] { return QVariant::fromValue(doc.totals.linesCredit()); }, 620, 4);
    summary.addLabel("AccountsLabel", l10n::text("G/L Accounts", "Comptes G/L"), at(300, 24, 200)).font = bold;
    addAmount(summary, "Curr_6", [&doc] { return QVariant::fromValue(doc.totals.debitBalances()); }, 520, 24);
    addAmount(summary, "Curr_5", [&doc] { return QVariant::fromValue(doc.totals.creditBalances()); }, 620, 24);
    return document;
}

} // namespace tamdesk::gl
