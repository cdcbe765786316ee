/*
 * Computes the figures of the sales-tax return and lays them out as a one-record report.
 * taxFigures reads the typed entries as whole numbers and walks every account once. It sums the
 * revenue accounts over the tax 1 range, picks the balances of the five chosen accounts, flips
 * their signs and derives the two payables. buildTaxReport puts the two tax numbers from the
 * control table into the master source and adds fixed amount texts to the detail band. The
 * remembered entries live in one row of Taxrpt, paired field by field through rememberedFields and
 * entries().
 */
#include "TaxReport.h"
#include "kit/core/TypedPeriod.h"
#include "kit/core/WholeNumber.h"

#include "ledger/AccountReader.h"

#include "companydb/Schema.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "core/MoneyMetaType.h"
#include "db/Table.h"
#include "l10n/Text.h"
#include "report/MemorySource.h"

namespace tamdesk::gl {

using db::Money;
using ledger::ColumnSet;

namespace {

// The remembered fields, in the order of TaxSelection.
const char* const rememberedFields[] = {"TaxRpt_accnt1", "Taxrpt_accnt2", "TaxRpt_accnt3", "TaxRpt_accnt4", "TaxRpt_accnt5",
                                        "TaxRpt_Fromper1", "TaxRpt_ToPer1", "TaxRpt_Fromper2", "TaxRpt_toper2"};

// Pointers into the given selection, in the same order as rememberedFields, so index n pairs a
// stored field with its entry. The selection must outlive the returned array.
std::array<QString*, 9> entries(TaxSelection& selection)
{
    return {&selection.accounts[0], &selection.accounts[1], &selection.accounts[2], &selection.accounts[3],
            &selection.accounts[4], &selection.tax1From,    &selection.tax1To,      &selection.tax2From,
            &selection.tax2To};
}

// A tax account's balance for a range: the opening balance and every period up to the range's end;
// nothing for a range that ends before it starts.
Money taxBalance(const ledger::AccountBalances& account, std::int64_t from, std::int64_t to)
{
    // A reversed range, for example 5 to 3, yields a zero balance.
    if (from > to)
        return Money();
    // Only the end of the range matters past the reversal check: 3 to 5 and 1 to 5 both give the
    // balance at the end of period 5. An end below 0 reads period 0, and an end past LastPeriod
    // reads the last period.
    return account.endOfPeriod(ColumnSet::Current, int(std::clamp<std::int64_t>(to, 0, ledger::LastPeriod)));
}

} // namespace

// Only the tax 1 start is checked. Every other entry that is not a whole number simply becomes 0
// in taxFigures.
std::optional<QString> taxRefusal(const TaxSelection& selection)
{
    // Any whole number from 1 starts the range: the ranges' ends past the last period are clamped.
    static constexpr kitcore::PeriodRule tax1Start{1, std::numeric_limits<int>::max(), false, kitcore::notAValidPeriod};
    if (const kitcore::TypedPeriod start = kitcore::typedPeriod(selection.tax1From, tax1Start); !start.period)
        return start.refusal;
    return std::nullopt;
}

TaxFigures taxFigures(db::Database& company, const TaxSelection& selection)
{
    std::array<std::int64_t, 5> accounts{};
    for (std::size_t n = 0; n < accounts.size(); ++n)
        accounts[n] = kitcore::wholeNumber(selection.accounts[n]).value_or(0);
    const std::int64_t from1 = kitcore::wholeNumber(selection.tax1From).value_or(0);
    const std::int64_t to1 = kitcore::wholeNumber(selection.tax1To).value_or(0);
    const std::int64_t from2 = kitcore::wholeNumber(selection.tax2From).value_or(0);
    const std::int64_t to2 = kitcore::wholeNumber(selection.tax2To).value_or(0);
    // Which range each account's balance is taken over: tax 1, tax 2, tax 1, tax 2, tax 1.
    const bool firstTax[] = {true, false, true, false, true};
    std::array<Money, 5> balances{};
    Money supplies;
    ledger::forEachAccount(company, [&](const ledger::AccountRow& row) {
        // Revenue accounts are recognised by a type starting with R or r; an empty type is skipped
        // before indexing.
        if (!row.type.empty() && (row.type[0] == 'R' || row.type[0] == 'r')) {
            // The opening balance always counts, even when the range is empty. With from1 = 3 and
            // to1 = 5, supplies = opening + periods 3, 4 and 5. A start below 1 starts at period
            // 1, and an end past LastPeriod stops at the last period.
            supplies += row.balances.opening(ColumnSet::Current);
            for (std::int64_t p = std::max<std::int64_t>(from1, 1); p <= std::min<std::int64_t>(to1, ledger::LastPeriod); ++p)
                supplies += row.balances.column(ColumnSet::Current, int(p));
        }
        // The same account typed in several entries fills each of those slots. A number that
        // matches no account leaves its balance at zero.
        for (std::size_t n = 0; n < accounts.size(); ++n)
            if (row.account == accounts[n])
                balances[n] = firstTax[n] ? taxBalance(row.balances, from1, to1) : taxBalance(row.balances, from2, to2);
    });
    TaxFigures figures;
    // Every figure is the stored balance with its sign flipped, so a stored -500 prints as 500.
    figures.supplies = -supplies;
    figures.collectible1 = -balances[0];
    figures.collectible2 = -balances[1];
    figures.inputCredits1 = -balances[2];
    figures.inputRefunds2 = -balances[3];
    figures.instalments1 = -balances[4];
    // The payable adds the flipped figures as they stand. For example, collectible 500, input
    // credits -120 and instalments -200 give 180; a negative result is the refund.
    figures.payable1 = figures.collectible1 + figures.inputCredits1 + figures.instalments1;
    figures.payable2 = figures.collectible2 + figures.inputRefunds2;
    return figures;
}

namespace {
struct TaxReport : reportform::ReportDocument {
    // These names must match the data texts bound at the top of the detail band.
    TaxReport() : ReportDocument(QStringLiteral("Detailed Calculations")), control({"Ctrl_fed_tax_no", "Ctrl_pro_tax_no"}) {}
    report::MemorySource control;
};
} // namespace

std::unique_ptr<reportform::ReportDocument> buildTaxReport(db::Database& company, const TaxSelection& selection,
                                                          const reportform::ReportHeading& heading, TaxWording wording)
{
    const bool neutral = wording == TaxWording::Neutral;
    // Picks the neutral text when the international wording was asked for, otherwise the Canadian
    // one, each in the current language.
    const auto words = [neutral](l10n::Text canadian, l10n::Text international) {
        return neutral ? international() : canadian();
    };
    auto document = std::make_unique<TaxReport>();
    const TaxFigures figures = taxFigures(company, selection);
    db::Dataset control(company);
    control.setTableName("ctrl");
    control.open();
    // Only the control table's first row is read: the report has exactly one master record, so the
    // detail band prints once.
    control.first();
    document->control.append({QString::fromStdString(control.field("Ctrl_fed_tax_no").asText()),
                              QString::fromStdString(control.field("Ctrl_pro_tax_no").asText())});
    control.close();

    report::ReportDefinition& report = document->report;
    report.master = &document->control;
    // A copy, so the caller's heading keeps its user name and page number; this report prints
    // neither.
    reportform::ReportHeading taxHeading = heading;
    taxHeading.userName.clear();
    taxHeading.pageNumber = false;
    report::Band& header = reportform::setUpReport(report, taxHeading, l10n::text("Detailed Calculations", "Calculs Détaillés"));
    // The two tax titles sit 8 below the heading lines, and the header ends 8 below the 18-high
    // titles.
    const double top = reportform::HeadingLinesHeight + 8;
    const report::FontSpec bold{QStringLiteral("Arial"), 9, true};
    header.addLabel("Tax1Title", words({"Goods and Services Tax", "Taxe sur les produits et services"}, {"Tax 1", "Taxe 1"}),
                    QRectF(0, top, 340, 18)).font = bold;
    header.addLabel("Tax2Title", words({"Québec Sales Tax", "Taxe de vente du Québec"}, {"Tax 2", "Taxe 2"}), QRectF(380, top, 340, 18)).font = bold;
    header.height = top + 26;

    report::Band& detail = report.detail();
    // y is the running top of the next line; each line helper advances it by 20.
    double y = 0;
    const auto textLine = [&](const char* name, const QString& caption, const QString& value) {
        detail.addLabel(QString::fromLatin1(name) + "Label", caption, QRectF(0, y, 380, 16));
        detail.addLabel(QString::fromLatin1(name), value, QRectF(390, y, 200, 16));
        y += 20;
    };
    // Each amount gets its own right-aligned text, 120 wide, starting at 390 and spaced 130 apart.
    // Texts are named after the line and a counter, so Curr_1 yields Curr_1_1 and Curr_1_2. The
    // amount is captured by value, so the text prints the figure computed before layout.
    const auto amountLine = [&](const char* name, const QString& caption, std::initializer_list<Money> amounts) {
        detail.addLabel(QString::fromLatin1(name) + "Label", caption, QRectF(0, y, 380, 16));
        double left = 390;
        int n = 1;
        for (const Money amount : amounts) {
            auto& text = detail.addCalcText(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(n++),
                                            [amount] { return QVariant::fromValue(amount); }, QRectF(left, y, 120, 16));
            text.alignment = Qt::AlignRight;
            text.mask = QStringLiteral("$#,##0.00");
            left += 130;
        }
        y += 20;
    };
    // These two are bound to the master source's fields rather than fixed text, which is why the
    // control row was appended first.
    detail.addDataText("Ctrl_fed_tax_no", "Ctrl_fed_tax_no", QRectF(390, y, 200, 16));
    detail.addLabel("FedTaxNoLabel", words({"GST/HST account number", "Numéro de compte TPS/TVH"}, {"Tax 1 account number", "Numéro de compte taxe 1"}), QRectF(0, y, 380, 16));
    y += 20;
    detail.addDataText("Ctrl_pro_tax_no", "Ctrl_pro_tax_no", QRectF(390, y, 200, 16));
    detail.addLabel("ProTaxNoLabel", l10n::text("Identification number", "Numéro d'identification"), QRectF(0, y, 380, 16));
    y += 20;
    textLine("From_Gst_Period", words({"From GST/HST accounting period ", "De periode TPS/TVH"}, {"From tax 1 accounting period", "De période (taxe 1)"}), selection.tax1From);
    textLine("To_Gst_Period", words({"To GST/HST accounting period", "À période TPS/TVH"}, {"To tax 1 accounting period", "À période (taxe 1)"}), selection.tax1To);
    textLine("From_Qst_Period", words({"From QST accounting period", "De période TVQ"}, {"From tax 2 accounting period", "De période (taxe 2)"}), selection.tax2From);
    textLine("To_Qst_Period", words({"To QST accounting period", "À période TVQ"}, {"To tax 2 accounting period", "À période (taxe 2)"}), selection.tax2To);
    // An extra gap separates the entries from the amounts.
    y += 10;
    amountLine("Curr_6", l10n::text("Total supplies", "Total des fournitures"), {figures.supplies});
    amountLine("Curr_1", words({"GST/HST collectible; QST collectible", "TPS/TVH exigible; TVQ exigible"},
                     {"Tax 1 collectible; tax 2 collectible", "Taxe 1 exigible; taxe 2 exigible"}),
               {figures.collectible1, figures.collectible2});
    amountLine("Curr_3", l10n::text("Input tax credits (ITCs)", "Crédits de taxe sur les intrants (CTI)"), {figures.inputCredits1});
    amountLine("Curr_4", l10n::text("Input tax refund (ITRs)", "Remboursements sur les intrants (RTI)"), {figures.inputRefunds2});
    amountLine("Curr_5", words({"GST/HST paid in instalments", "Taxe payé par accomptes provisionnels"},
                     {"Tax 1 paid in instalments", "Taxe 1 payé par acomptes provisionnels"}), {figures.instalments1});
    amountLine("Curr_7", words({"GST/HST payable (refund)", "TPS/TVH payer (remboursement)"},
                     {"Tax 1 payable or refund", "Taxe 1 payé ou remboursment"}), {figures.payable1});
    amountLine("Curr_8", words({"QST payable (refund)", "TVQ payer (remboursement)"}, {"Tax 2 payable or refund", "Taxe 2 payé ou remboursment"}), {figures.payable2});
    // The band's height is the final y, so it covers every line laid out above.
    detail.height = y;
    return document;
}

TaxSelection rememberedTaxSelection(db::Database& company)
{
    // A missing table is created with one row of nine zeros, so the reads and edits below always
    // find a row to use.
    if (!company.catalogue().exists("Taxrpt")) {
        company.catalogue().create(companydb::Schema::installed().table("Taxrpt"));
        db::Table(company, "Taxrpt").insert(std::vector<db::Value>(std::size(rememberedFields), db::Value(0)));
    }
    TaxSelection selection;
    db::Dataset remembered(company);
    remembered.setTableName("Taxrpt");
    remembered.open();
    remembered.first();
    const auto fields = entries(selection);
    for (std::size_t n = 0; n < fields.size(); ++n)
        *fields[n] = QString::number(remembered.isEmpty() ? 0 : remembered.field(rememberedFields[n]).asInteger());
    remembered.close();
    return selection;
}

void rememberTaxSelection(db::Database& company, const TaxSelection& selection)
{
    // A copy is taken because entries() needs a non-const selection.
    TaxSelection typed = selection;
    const auto fields = entries(typed);
    db::Dataset remembered(company);
    remembered.setTableName("Taxrpt");
    remembered.open();
    remembered.first();
    // The table is filled with insert when it holds no row and edited in place otherwise, so it
    // never grows past one row.
    if (remembered.isEmpty())
        remembered.insert();
    else
        remembered.edit();
    for (std::size_t n = 0; n < fields.size(); ++n)
        remembered.field(rememberedFields[n]).setAsInteger(kitcore::wholeNumber(*fields[n]).value_or(0));
    remembered.post();
    remembered.close();
}

} // namespace tamdesk::gl
