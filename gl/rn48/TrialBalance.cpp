/*
 * Computes each ledger account's trial balance figures for one period and lays them out as a
 * report document. buildTrialBalance makes one pass over the accounts. It drops accounts outside
 * the range, computes the figures, and drops all-zero rows unless they were asked for. It appends
 * the rest to an in-memory source that the document owns and that its report reads as master. One
 * Sum per amount column, fed by the detail band, supplies the summary totals.
 */
#include "TrialBalance.h"
#include "kit/core/CodeRange.h"
#include "kit/core/WholeNumber.h"

#include "ledger/AccountReader.h"

#include "core/MoneyMetaType.h"
#include "l10n/Text.h"
#include "report/MemorySource.h"

namespace tamdesk::gl {

using db::Money;
using ledger::ColumnSet;
using report::Band;
using report::FontSpec;

// True only when all four figures equal a default Money, that is zero.
bool TrialBalanceFigures::allZero() const
{
    return currentDebit == Money() && currentCredit == Money() && ytdDebit == Money() && ytdCredit == Money();
}

namespace {
// A negative figure goes negated into the credit column, any other into the debit column.
void splitBySign(Money figure, Money& debit, Money& credit)
{
    // Writes just one side of the pair, so the other keeps what the caller had in it, and a zero
    // goes to the debit side. Example: -50.00 sets credit to 50.00 and leaves debit alone.
    if (figure < Money())
        credit = -figure;
    else
        debit = figure;
}
} // namespace

TrialBalanceFigures trialBalanceFigures(const ledger::AccountBalances& account, std::int64_t period)
{
    // Both figures start at the opening balance; a period matching no branch below leaves current
    // at zero and the year to date at this opening.
    Money yearToDate = account.opening(ColumnSet::Current);
    Money current;
    if (period == 0) {
        current = yearToDate;
    } else if (period >= 1 && period <= ledger::LastPeriod) {
        // For period 3 the year to date is the opening plus the movements through period 3, and
        // current is period 3's movement alone. On the fixture, the bank's 1,500.00 opening
        // becomes 2,600.00, and its -50.00 movement lands in the credit column.
        yearToDate += account.yearToDate(ColumnSet::Current, int(period));
        current = account.column(ColumnSet::Current, int(period));
    } else if (period == 14) {
        yearToDate += account.yearToDate(ColumnSet::Current, ledger::LastPeriod);
        current = yearToDate;
    }
    // Default-constructed so the side of each pair that splitBySign does not write stays zero.
    TrialBalanceFigures figures;
    splitBySign(yearToDate, figures.ytdDebit, figures.ytdCredit);
    splitBySign(current, figures.currentDebit, figures.currentCredit);
    return figures;
}

bool inAccountRange(std::int64_t account, const QString& fromAccount, const QString& toAccount)
{
    // With NoNumberBound::Zero an end that is not a number counts as 0, so "abc" to 1010 keeps
    // account 1010 and drops 1200.
    return kitcore::codeRange(fromAccount, toAccount, kitcore::NoNumberBound::Zero).contains(account);
}

kitcore::TypedPeriod trialBalancePeriod(const QString& period)
{
    return kitcore::typedPeriod(period, {0, ledger::LastPeriod, true, kitcore::notAValidPeriod});
}

namespace {

// Owns the source the report reads, so the rows last as long as the document.
struct TrialBalanceReport : reportform::ReportDocument {
    TrialBalanceReport() :
        ReportDocument(QStringLiteral("Trial Balance")),
        accounts({"Glm_account", "Glm_description", "Current_debit", "Current_credit", "ytd_debit", "ytd_credit"})
    {
    }
    report::MemorySource accounts;
};

const QString Amount = QStringLiteral("#,##0.00");
const QString Total = QStringLiteral("$###,###,##0.00");

// The four amount columns: left edges in design units (each 90 wide).
constexpr double AmountLeft[] = {345, 440, 535, 630};
constexpr double AmountWidth = 90;

} // namespace

std::unique_ptr<reportform::ReportDocument> buildTrialBalance(db::Database& company, const TrialBalanceSelection& selection,
                                                             const reportform::ReportHeading& heading)
{
    auto document = std::make_unique<TrialBalanceReport>();
    // A period that is not a whole number falls back to 0, the opening balance in both pairs.
    const std::int64_t period = kitcore::wholeNumber(selection.period).value_or(0);
    ledger::forEachAccount(company, [&](const ledger::AccountRow& row) {
        if (!inAccountRange(row.account, selection.fromAccount, selection.toAccount))
            return;
        const TrialBalanceFigures figures = trialBalanceFigures(row.balances, period);
        // Zero is judged on the chosen period only, so an account with movements in other periods
        // still drops out.
        if (!selection.zeroAccounts && figures.allZero())
            return;
        document->accounts.append({qint64(row.account), QString::fromStdString(row.description),
                                   QVariant::fromValue(figures.currentDebit), QVariant::fromValue(figures.currentCredit),
                                   QVariant::fromValue(figures.ytdDebit), QVariant::fromValue(figures.ytdCredit)});
    });

    report::ReportDefinition& report = document->report;
    report.master = &document->accounts;
    Band& header = reportform::setUpReport(report, heading, l10n::text("Trial Balance", "Balance de vérification"));
    const double top = reportform::HeadingLinesHeight;
    // Shows the period as typed, not as parsed, so "14" prints as "Period : 14".
    header.addLabel("PeriodSend", l10n::text("Period : %1", "Période : %1").arg(selection.period), QRectF(0, top, 200, 16));
    const FontSpec bold{QStringLiteral("Arial"), 8, true};
    // Spans the two current columns: 345 to 530 is two 90-wide columns plus the 5-unit gap, hence
    // 185; the year-to-date heading does the same from 535.
    header.addLabel("CurrentHeading", l10n::text("Current Period", "Période courante"), QRectF(AmountLeft[0], top + 20, 185, 16))
        .alignment = Qt::AlignHCenter;
    header.addLabel("YtdHeading", l10n::text("Year to Date", "Cumulatif"), QRectF(AmountLeft[2], top + 20, 185, 16)).alignment =
        Qt::AlignHCenter;
    header.addLabel("AccountHeading", l10n::text("Account #", "Compte"), QRectF(0, top + 38, 80, 16)).font = bold;
    header.addLabel("DescriptionHeading", l10n::text("Description", "Description"), QRectF(85, top + 38, 250, 16)).font = bold;
    for (int column = 0; column < 4; ++column) {
        auto& label = header.addLabel(QStringLiteral("AmountHeading%1").arg(column + 1),
                                      column % 2 == 0 ? l10n::text("Debit", "Débit") : l10n::text("Credit", "Crédit"),
                                      QRectF(AmountLeft[column], top + 38, AmountWidth, 16));
        label.alignment = Qt::AlignRight;
        label.font = bold;
    }
    header.height = top + 58;

    Band& detail = report.detail();
    detail.height = 16;
    detail.addDataText("Glm_account", "Glm_account", QRectF(0, 0, 80, 16));
    detail.addDataText("Glm_description", "Glm_description", QRectF(85, 0, 255, 16));
    const char* amountFields[] = {"Current_debit", "Current_credit", "ytd_debit", "ytd_credit"};
    Band& summary = report.summary();
    summary.height = 30;
    for (int column = 0; column < 4; ++column) {
        auto& amount = detail.addDataText(amountFields[column], amountFields[column],
                                          QRectF(AmountLeft[column], 0, AmountWidth, 16));
        amount.alignment = Qt::AlignRight;
        amount.mask = Amount;
        const int field = document->accounts.fieldIndex(amountFields[column]);
        // Each detail row adds this column's value from the current source row; the field index is
        // looked up once per column, not per row.
        report::Sum& sum = report.addSum([source = &document->accounts, field] { return source->value(field); }, detail);
        summary.addShape(QStringLiteral("SingleRule%1").arg(column + 1), report::ShapeKind::HorizontalLine,
                         QRectF(AmountLeft[column], 0, AmountWidth, 3));
        // Per column the summary holds a single rule at 0, the total at 5 and a double rule at 22
        // and 25, all within the band's height of 30.
        auto& total = summary.addCalcText(QStringLiteral("Total%1").arg(column + 1), [&sum] { return sum.total(); },
                                          QRectF(AmountLeft[column], 5, AmountWidth, 16));
        total.alignment = Qt::AlignRight;
        total.mask = Total;
        summary.addShape(QStringLiteral("DoubleRule%1").arg(column + 1), report::ShapeKind::HorizontalLine,
                         QRectF(AmountLeft[column], 22, AmountWidth, 3));
        summary.addShape(QStringLiteral("DoubleRuleB%1").arg(column + 1), report::ShapeKind::HorizontalLine,
                         QRectF(AmountLeft[column], 25, AmountWidth, 3));
    }
    return document;
}

} // namespace tamdesk::gl
