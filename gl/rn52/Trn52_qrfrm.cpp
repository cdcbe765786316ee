/*
 * Builds one printable reconciliation from a computed `Reconciliation`. The items still in
 * circulation go into an in-memory source that serves as the report's master. The page header
 * carries the company, the user, the typed period and date, and the print date, time and page
 * number. The title band lists eleven amount lines and then the circulation heading. A group keyed
 * on the item type prints a header, one detail row per item and a footer with the group's sum. All
 * geometry is given in inches and converted through `box`.
 */
#include "Trn52_qrfrm.h"

#include "core/MoneyMetaType.h"
#include "l10n/Formatter.h"
#include "l10n/Text.h"
#include "report/Units.h"

namespace tamdesk::gl {

namespace {
using report::inches;

// The currency mask applied to every printed amount, in both the title band and the group rows.
const QString AmountMask = QStringLiteral("$###,###,##0.00");

// Takes left, top, width and height in inches and converts each to report units.
QRectF box(double left, double top, double width, double height)
{
    return QRectF(inches(left), inches(top), inches(width), inches(height));
}

QVariant money(db::Money amount)
{
    return QVariant::fromValue(amount);
}
} // namespace

// A type other than the three known ones gives an empty name, which leaves its group header blank.
QString itemTypeName(int type)
{
    switch (type) {
    case DepositItem: return l10n::text("Deposit", "Dépôts");
    case ChequeItem: return l10n::text("AP Cheques", "Chèques CAP");
    case PayrollChequeItem: return l10n::text("Payroll Cheques", "Chèques de paie");
    default: return {};
    }
}

Trn52_qrfrm::Trn52_qrfrm(const Reconciliation& reconciliation, const ReconciliationHeader& header)
    : Query1({QStringLiteral("Concil_type"), QStringLiteral("Concil_date"), QStringLiteral("Concil_reference"),
              QStringLiteral("Concil_nom"), QStringLiteral("Concil_montant")})
{
    const l10n::Formatter formats;
    // The values are appended in the same order as the column names passed to `Query1`. The date
    // goes in already formatted as text.
    for (const ReconciliationItem& item : reconciliation.inCirculation())
        Query1.append({item.type, formats.shortDate(item.date), item.reference, item.name, money(item.amount)});
    QuickRep1.master = &Query1;
    // A half-inch margin on each side.
    QuickRep1.page.margins = QMarginsF(inches(0.5), inches(0.5), inches(0.5), inches(0.5));
    buildHeader(header);
    buildAmounts(reconciliation, header.neutralCheques);
    buildGroups();
}

void Trn52_qrfrm::buildHeader(const ReconciliationHeader& header)
{
    // The labels sit on three rows at 0, 0.2 and 0.4 inches on the right, with the period and the
    // date at 0.45 on the left.
    report::Band& band = QuickRep1.pageHeader();
    band.height = inches(0.75);
    band.addLabel(QStringLiteral("CompanyName"), header.companyName, box(0, 0, 3, 0.2));
    auto& title = band.addLabel(QStringLiteral("Title"), l10n::text("Bank Reconciliation", "Conciliation Bancaire"),
                                box(2.5, 0, 2.5, 0.25));
    title.alignment = Qt::AlignHCenter;
    title.font = report::FontSpec{QStringLiteral("Arial"), 12, true};
    band.addSystemData(QStringLiteral("PrintDate"), report::SystemData::Date, box(5.5, 0, 2, 0.2)).alignment =
        Qt::AlignRight;
    band.addLabel(QStringLiteral("UserName"), header.userName, box(0, 0.2, 3, 0.2));
    band.addSystemData(QStringLiteral("PrintTime"), report::SystemData::Time, box(5.5, 0.2, 2, 0.2)).alignment =
        Qt::AlignRight;
    // "%1" takes the page number.
    band.addSystemData(QStringLiteral("PageNumber"), report::SystemData::PageNumber, box(5.5, 0.4, 2, 0.2),
                       l10n::text("Page %1", "Page %1"))
        .alignment = Qt::AlignRight;
    band.addLabel(QStringLiteral("PeriodLabel"), l10n::text("Period :", "Période :") + u' ' + header.period,
                  box(0, 0.45, 2, 0.2));
    band.addLabel(QStringLiteral("DateLabel"), l10n::text("Date:", "Date:") + u' ' + header.statementDate,
                  box(2, 0.45, 2.5, 0.2));
}

void Trn52_qrfrm::buildAmounts(const Reconciliation& r, bool neutralCheques)
{
    // The neutral label stays in the US spelling whatever the language.
    const QString chequesLabel = neutralCheques ? QStringLiteral("Checks in circulation")
                                                : l10n::text("Cheques in circulation", "Chèques en circulation");
    const QString other = l10n::text("Other charges", "Autres frais");
    // Eleven lines in the form's order, with the G/L balance just before the difference.
    const std::vector<std::pair<QString, db::Money>> lines{
        {l10n::text("Balance as per bank statement", "Solde selon état de compte"), r.amounts.statementBalance},
        {l10n::text("Deposits in circulation", "Dépôts en circulation"), r.circulation.deposits},
        {chequesLabel, r.circulation.cheques},
        {l10n::text("Bank charges", "Frais bancaires"), r.amounts.bankCharges},
        {l10n::text("Interest on line of credit", "Intérêts sur marge de credit"), r.amounts.lineOfCreditInterest},
        {l10n::text("Interest on long term loans", "Intérêts sur prêt à long terme"), r.amounts.longTermInterest},
        {other, r.amounts.otherCharges[0]},
        {other, r.amounts.otherCharges[1]},
        {other, r.amounts.otherCharges[2]},
        {l10n::text("Balance of G/L account", "Solde au compte du G/L"), r.bookBalance},
        {l10n::text("Difference", "Différence"), r.difference},
    };
    // The amounts print on the first page only, under its header.
    report::Band& band = QuickRep1.title();
    // Each line is 0.2 inch high. After eleven lines `top` = 0.15 + 11 × 0.2 = 2.35.
    double top = 0.15;
    int line = 0;
    for (const auto& [caption, amount] : lines) {
        const QString name = QStringLiteral("Amount%1").arg(++line);
        band.addLabel(name + QStringLiteral("Label"), caption, box(0.5, top, 3.5, 0.2));
        const db::Money value = amount;
        // `value` is copied into the lambda because `lines` is destroyed when this function
        // returns, while the calculation runs at print time.
        auto& text = band.addCalcText(name, [value] { return money(value); }, box(4.2, top, 1.8, 0.2));
        text.alignment = Qt::AlignRight;
        text.mask = AmountMask;
        top += 0.2;
    }
    // The heading starts at 2.35 + 0.15 = 2.5 and ends at 2.72. The band height of 2.35 + 0.45 =
    // 2.8 leaves 0.08 inch below it.
    auto& heading = band.addLabel(QStringLiteral("CirculationHeading"),
                                  l10n::text("Transactions in circulation", "Transactions en circulation"),
                                  box(0, top + 0.15, 4, 0.22));
    heading.font = report::FontSpec{QStringLiteral("Arial"), 11, true};
    band.height = inches(top + 0.45);
}

void Trn52_qrfrm::buildGroups()
{
    // The group key is read from the type column of the source's current row.
    auto& group = QuickRep1.addGroup(QStringLiteral("ItemType"), [this] { return Query1.value(QStringLiteral("Concil_type")); });
    report::Band& header = *group.header;
    header.height = inches(0.5);
    // The group name comes from `itemTypeName` for the current row's type.
    header.addCalcText(QStringLiteral("TypeName"), [this] { return itemTypeName(Query1.value(QStringLiteral("Concil_type")).toInt()); },
                       box(0, 0.05, 3, 0.2))
        .font = report::FontSpec{QStringLiteral("Arial"), 10, true};
    header.addLabel(QStringLiteral("DateTitle"), l10n::text("Date", "Date"), box(0.2, 0.28, 1.1, 0.2));
    header.addLabel(QStringLiteral("ReferenceTitle"), l10n::text("Reference", "Référence"), box(1.4, 0.28, 1.3, 0.2));
    header.addLabel(QStringLiteral("NameTitle"), l10n::text("Name", "Nom"), box(2.8, 0.28, 2.8, 0.2));
    header.addLabel(QStringLiteral("AmountTitle"), l10n::text("Amount", "Montant"), box(5.7, 0.28, 1.8, 0.2)).alignment =
        Qt::AlignRight;

    report::Band& detail = QuickRep1.detail();
    detail.height = inches(0.2);
    // Each detail field is bound by name to a column of `Query1`.
    detail.addDataText(QStringLiteral("ItemDate"), QStringLiteral("Concil_date"), box(0.2, 0, 1.1, 0.2));
    detail.addDataText(QStringLiteral("ItemReference"), QStringLiteral("Concil_reference"), box(1.4, 0, 1.3, 0.2));
    detail.addDataText(QStringLiteral("ItemName"), QStringLiteral("Concil_nom"), box(2.8, 0, 2.8, 0.2));
    auto& amount = detail.addDataText(QStringLiteral("ItemAmount"), QStringLiteral("Concil_montant"), box(5.7, 0, 1.8, 0.2));
    amount.alignment = Qt::AlignRight;
    amount.mask = AmountMask;

    // The sum is fed by each detail row's amount and shown in the group footer.
    report::Sum& sum = QuickRep1.addSum([this] { return Query1.value(QStringLiteral("Concil_montant")); }, detail, group.footer);
    group.footer->height = inches(0.35);
    // The footer's amount lines up under the amount column (left edge 5.7 inches, width 1.8
    // inches) and uses the same mask.
    auto& total = group.footer->addCalcText(QStringLiteral("GroupSum"), [&sum] { return sum.total(); }, box(5.7, 0.05, 1.8, 0.2));
    total.alignment = Qt::AlignRight;
    total.mask = AmountMask;
}

} // namespace tamdesk::gl
