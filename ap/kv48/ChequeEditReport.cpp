/*
 * Builds the cheque edit report in memory from the rows that cheques::readCheques returns. Each
 * cheque becomes one row of the cheques source and each of its invoice lines one row of the lines
 * source, and the two are linked on the sequence number. The cheques source is the report's
 * master, laid out in the detail band. The lines form a sub-detail whose footer prints per-cheque
 * totals read from the current cheque row. The summary shows the sum of the cheque amounts and the
 * cheque count, both fixed while the rows are read.
 */
#include "ChequeEditReport.h"

#include "cheques/ChequeTables.h"

#include "core/MoneyMetaType.h"
#include "l10n/Text.h"
#include "report/MemorySource.h"

#include <QDate>

namespace tamdesk::ap {

using db::Money;
using l10n::text;
using report::Band;

namespace {

// Total puts a dollar sign in front of grouped thousands and is used for cheque amounts and every
// total. Amount has no sign and is used for line values. In the tests, 1350.50 prints as
// "$1,350.50" under Total and 1250.50 as "1,250.50" under Amount.
const QString Total = QStringLiteral("$###,###,##0.00");
const QString Amount = QStringLiteral("#,##0.00");

// The document owns both memory sources, so they live as long as the report that points at them.
// The column names listed here must follow the order in which buildChequeEditReport appends its
// values.
struct ChequeEditReport : reportform::ReportDocument {
    ChequeEditReport() :
        ReportDocument(QStringLiteral("Cheque edit report")),
        cheques({"Apchqh_seq", "Apchqh_fou", "Apchqh_date_imp", "Apchqh_Montant", "Apchqh_desc", "Apchqh_nom",
                 "Apchqh_adr1", "Apchqh_adr2", "Apchqh_city", "Apchqh_prov", "Apchqh_code_postal", "Apchqh_country",
                 "TotalAmount", "TotalDiscount", "TotalPayment"}),
        lines({"Apchqd_seq", "Apchqd_invoice", "Apchqd_date", "Apchqd_du_date", "Apchqd_montant", "Apchqd_esc",
               "Apchqd_payment"})
    {
    }
    report::MemorySource cheques;
    report::MemorySource lines;
};

// The default height of 15 is the line pitch used throughout the report; the address lines sit 15
// apart.
QRectF at(double left, double top, double width, double height = 15)
{
    return QRectF(left, top, width, height);
}

// An absent date becomes a null QVariant, so its cell prints empty.
QVariant dateVariant(const std::optional<db::Date>& date)
{
    return date ? QVariant(date->toQDate()) : QVariant();
}

QVariant money(Money amount)
{
    return QVariant::fromValue(amount);
}

const report::FontSpec Bold{QStringLiteral("Arial"), 8, true};

// The band height 8 * 15 + 10 = 130 holds the first row at top 6, the description at 21, the five
// address lines at 36 to 96, and postal code and country at 111, which end at 126. When neutral is
// true, fixed English "Check" labels replace the translated texts.
void layOutCheque(Band& band, bool neutral)
{
    band.height = 8 * 15 + 10;
    band.addDataText("Apchqh_seq", "Apchqh_seq", at(0, 6, 40));
    band.addLabel("SupplierLabel", text("Supplier code:", "Code fournisseur"), at(50, 6, 90)).font = Bold;
    band.addDataText("Apchqh_fou", "Apchqh_fou", at(145, 6, 80));
    band.addLabel("DateLabel", neutral ? QStringLiteral("Check date:") : text("Cheque date:", "Date chèque"),
                  at(235, 6, 80)).font = Bold;
    band.addDataText("Apchqh_date_imp", "Apchqh_date_imp", at(320, 6, 75));
    band.addLabel("AmountLabel", neutral ? QStringLiteral("Check amount :") : text("Cheque amount :", "Montant chèque"),
                  at(405, 6, 90)).font = Bold;
    auto& amount = band.addDataText("Apchqh_Montant", "Apchqh_Montant", at(500, 6, 100));
    amount.mask = Total;
    amount.alignment = Qt::AlignRight;
    band.addDataText("Apchqh_desc", "Apchqh_desc", at(50, 21, 640));
    const char* address[] = {"Apchqh_nom", "Apchqh_adr1", "Apchqh_adr2", "Apchqh_city", "Apchqh_prov"};
    for (int line = 0; line < 5; ++line)
        band.addDataText(address[line], address[line], at(50, 36 + 15 * line, 300));
    band.addDataText("Apchqh_code_postal", "Apchqh_code_postal", at(50, 111, 100));
    band.addDataText("Apchqh_country", "Apchqh_country", at(160, 111, 190));
}

// Describes one invoice-line column, used both for the heading in the sub-detail header and for
// the value in its band. Amount columns are right-aligned, masked, and given a footer total.
struct Column {
    const char* field;
    l10n::Text heading;
    double left;
    double width;
    bool amount;
};

const Column Columns[] = {{"Apchqd_invoice", {"Invoice", "Facture"}, 50, 90, false},
                          {"Apchqd_date", {"Date of invoice", "Date de facture"}, 145, 90, false},
                          {"Apchqd_du_date", {"Due date ", "Date du"}, 240, 80, false},
                          {"Apchqd_montant", {"Amount", "Montant"}, 325, 110, true},
                          {"Apchqd_esc", {"Discount", "Escompte"}, 440, 110, true},
                          {"Apchqd_payment", {"Payment", "Paiement"}, 555, 110, true}};

// Each amount column takes the next name from totals, in order. The amount, discount and payment
// entries of Columns therefore pair with TotalAmount, TotalDiscount and TotalPayment. The number
// of amount columns must stay within the three names listed.
void layOutLines(report::ReportDefinition::SubDetail& lines, const report::MemorySource& cheques)
{
    lines.header->height = 16;
    lines.band->height = 15;
    lines.footer->height = 22;
    const char* totals[] = {"TotalAmount", "TotalDiscount", "TotalPayment"};
    int total = 0;
    for (const Column& column : Columns) {
        auto& heading = lines.header->addLabel(QStringLiteral("%1Heading").arg(column.field), column.heading(),
                                               at(column.left, 0, column.width));
        heading.font = Bold;
        auto& value = lines.band->addDataText(column.field, column.field, at(column.left, 0, column.width));
        if (!column.amount)
            continue;
        heading.alignment = Qt::AlignRight;
        value.alignment = Qt::AlignRight;
        value.mask = Amount;
        const QString field = QString::fromLatin1(totals[total++]);
        // field is captured by value because it is local to the loop. cheques is captured by
        // reference, so each footer total reads the row of the cheque currently printing.
        auto& sum = lines.footer->addCalcText(field, [&cheques, field] { return cheques.value(field); },
                                              at(column.left, 3, column.width));
        sum.alignment = Qt::AlignRight;
        sum.mask = Total;
        sum.font = Bold;
    }
}

} // namespace

// For each cheque, the amount, discount and payment of its lines are summed into that cheque row's
// three total columns. allCheques instead adds the header amount. In the test, NORTH's cheque of
// 1,323.49 plus WEST's 40.00 gives 1,363.49.
std::unique_ptr<reportform::ReportDocument> buildChequeEditReport(db::Database& company,
                                                                 const ChequeEditSelection& selection,
                                                                 const reportform::ReportHeading& heading)
{
    auto document = std::make_unique<ChequeEditReport>();
    Money allCheques;
    qint64 count = 0;
    for (const cheques::Cheque& cheque : cheques::readCheques(company)) {
        const auto& h = cheque.header;
        Money amount, discount, payment;
        for (const cheques::ChequeLine& line : cheque.lines) {
            document->lines.append({qint64(h.seq), QString::fromStdString(line.invoice), dateVariant(line.date),
                                    dateVariant(line.dueDate), money(line.amount), money(line.discount),
                                    money(line.payment)});
            amount += line.amount;
            discount += line.discount;
            payment += line.payment;
        }
        auto str = [](const std::string& s) { return QString::fromStdString(s); };
        document->cheques.append({qint64(h.seq), str(h.supplier), dateVariant(h.date), money(h.amount), str(h.words),
                                  str(h.name), str(h.address1), str(h.address2), str(h.city), str(h.province),
                                  str(h.postalCode), str(h.country), money(amount), money(discount), money(payment)});
        allCheques += h.amount;
        ++count;
    }
    // Links the line source to the cheque source through Apchqh_seq and Apchqd_seq.
    document->lines.linkTo(document->cheques, QStringLiteral("Apchqh_seq"), QStringLiteral("Apchqd_seq"));

    report::ReportDefinition& report = document->report;
    report.master = &document->cheques;
    // The neutral title is fixed English and does not follow the current language.
    const QString title = selection.neutral ? QStringLiteral("Check edit report")
                                            : text("Cheque edit report", "Liste des chèques à émettre");
    Band& header = reportform::setUpReport(report, heading, title);
    const double top = reportform::HeadingLinesHeight;
    // dueBefore is appended exactly as the user typed it, with no reformatting.
    header.addLabel("DueLabel",
                    text("Trasactions due up to this date: ", "Transactions dues jusqu'à cette date: ") + selection.dueBefore,
                    at(0, top, 400));
    header.height = top + 20;

    layOutCheque(report.detail(), selection.neutral);
    layOutLines(report.addSubDetail(QStringLiteral("Lines"), document->lines), document->cheques);

    Band& summary = report.summary();
    summary.height = 40;
    summary.addLabel("TotalLabel", text("Total amount for cheques:", "Montant total des chèques"), at(50, 8, 200)).font
        = Bold;
    // allCheques and count are captured by value, so the summary shows the figures as they stood
    // when the document was built.
    auto& total = summary.addCalcText("TotalCheques", [allCheques] { return money(allCheques); }, at(260, 8, 120));
    total.mask = Total;
    total.alignment = Qt::AlignRight;
    summary.addLabel("CountLabel", text("Number of cheques issued:", "Nombre de chèque émis"), at(50, 23, 200)).font
        = Bold;
    summary.addCalcText("ChequeCount", [count] { return QVariant(count); }, at(260, 23, 120)).alignment = Qt::AlignRight;
    return document;
}

} // namespace tamdesk::ap
