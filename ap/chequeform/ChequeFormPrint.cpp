/*
 * Builds the cheque-form report from the company's stored cheque layout, page sizes and cheque
 * list, all read once in the constructor. Every cheque header becomes a row of an in-memory master
 * source, and every invoice line becomes a row of a detail source linked to it by sequence. The
 * page header holds the first stub and the column header holds the cheque. A zero-height detail
 * band forces a page per cheque, and a sub-detail band prints one second-stub line per invoice
 * when the footer length is not zero. Layout labels go into those bands by section, and the
 * page-header hook tells the cheque rows whether the page is a further one, so the words field
 * reads notNegotiable there.
 */
#include "ChequeFormPrint.h"

#include "cheques/ChequeTables.h"

#include "LayoutPrint.h"
#include "LayoutStore.h"
#include "PageRules.h"

#include "core/MoneyMetaType.h"
#include "report/Units.h"

#include <QDate>

namespace tamdesk::chequeform {

namespace {

// A line of the second stub: 23 pixels at 96 to the inch.
constexpr double secondStubLine = 23;

// The fields the cheque layout's codes name (the designer's sample fields), and the link between a
// cheque and its invoice lines.
const QStringList chequeFields = {"Chequen_seq",     "Chequen_fou",         "Chequen_nom",    "Chequen_adr1",
                                  "Chequen_adr2",    "Chequen_city",        "Chequen_prov",   "Chequen_Country",
                                  "Chequen_code_postal", "Chequen_Cheque",  "Chequen_print_date",
                                  "Chequen_montant", "Chequen_amount_Desc"};
// ChequeRows finds this name's index in chequeFields; if the name left that list, indexOf would
// give -1 and the words would never be replaced.
const QString wordsField = QStringLiteral("Chequen_amount_Desc");
const QStringList lineFields = {"Cheque_seq",     "Cheque_invoice", "Cheque_date", "Cheque_du_date",
                                "Cheque_montant", "Cheque_esc",     "Cheque_net"};

QVariant text(const std::string& value)
{
    return QString::fromStdString(value);
}

QVariant date(const std::optional<db::Date>& value)
{
    // A cheque or line without a date yields a null QVariant, so the field prints nothing.
    return value ? QVariant(value->toQDate()) : QVariant();
}

QVariant amount(const db::Money& value)
{
    return QVariant::fromValue(value);
}

} // namespace

// The cheques, whose amount in words reads "NON NEGOCIABLE" while a further page of a cheque prints.
class ChequeFormPrint::ChequeRows : public report::MemorySource {
public:
    ChequeRows() : MemorySource(chequeFields), words_(chequeFields.indexOf(wordsField)) {}

    void setFurtherPage(bool further) { furtherPage_ = further; }
    QVariant value(int field) const override
    {
        // Only the words field changes, and only while the flag is set, so a cheque's first page
        // keeps its stored words.
        if (furtherPage_ && field == words_)
            return notNegotiable;
        return MemorySource::value(field);
    }
    using MemorySource::value;

private:
    int words_;
    bool furtherPage_ = false;
};

ChequeFormPrint::ChequeFormPrint(db::Database& company)
    : cheques_(std::make_unique<ChequeRows>()), lines_(std::make_unique<report::MemorySource>(lineFields))
{
    const formlayout::LayoutSet set = formlayout::chequeLayout();
    const formlayout::FormLayout layout = formlayout::readLayout(company, set);
    const formlayout::PageSizes page = formlayout::readPrintablePage(company, set);
    // A footer length of 0 means no second stub: no sub-detail band is added, and Footer labels
    // are dropped below.
    const bool secondStub = page.footerLength != 0;

    const std::vector<cheques::Cheque> list = cheques::readCheques(company);
    chequeCount_ = list.size();
    for (const cheques::Cheque& cheque : list) {
        const cheques::ChequeHeader& header = cheque.header;
        // The values must follow chequeFields in order, one per name. The sequence comes first
        // because the line link matches on Chequen_seq.
        cheques_->append({qint64(header.seq), text(header.supplier), text(header.name), text(header.address1),
                          text(header.address2), text(header.city), text(header.province), text(header.country),
                          text(header.postalCode), text(header.chequeNumber), date(header.date),
                          amount(header.amount), text(header.words)});
        // Each line carries its cheque's sequence as Cheque_seq, which is what linkTo below joins
        // on.
        for (const cheques::ChequeLine& line : cheque.lines)
            lines_->append({qint64(header.seq), text(line.invoice), date(line.date), date(line.dueDate),
                            amount(line.amount), amount(line.discount), amount(line.payment)});
    }
    lines_->linkTo(*cheques_, "Chequen_seq", "Cheque_seq");

    report_.master = cheques_.get();
    // With no cheques, the run ends as nothing to print instead of giving an empty page.
    report_.printIfEmpty = false;
    formlayout::applyPage(report_, page);
    report::Band& firstStub = report_.pageHeader();
    firstStub.height = report::inches(page.headerLength);
    // The first stub opens every page: a page after a cheque's first is one of its further pages.
    firstStub.beforePrint = [rows = cheques_.get()](const report::PrintContext& context) {
        // A cheque whose 40 invoices overflow its first page prints its words on page 1. At master
        // page 2, the stub and cheque repeat with the words replaced.
        rows->setFurtherPage(context.masterPageNumber > 1);
        return true;
    };
    report::Band& cheque = report_.columnHeader();
    cheque.height = report::inches(page.detailLength);
    report::Band& chequeStart = report_.detail(); // no height: it only starts each cheque's page
    // The detail band only starts a page per cheque; the cheque's data print in the column header
    // above it.
    chequeStart.height = 0;
    chequeStart.forceNewPage = true;
    report::Band* invoiceLines = nullptr;
    if (secondStub) {
        invoiceLines = report_.addSubDetail("Stub2_band", *lines_).band;
        invoiceLines->height = secondStubLine;
    }

    formlayout::PrintRules rules;
    rules.kind = formlayout::FormKind::Cheque;
    rules.fixedTextsKeepLine = true;
    rules.currencyAmounts = true;
    rules.source = [this](const QString& data) -> report::DataSource* {
        // Maps each label's data name to its source: "cheque" or "line". Any other name gets no
        // source.
        if (data == "cheque")
            return cheques_.get();
        if (data == "line")
            return lines_.get();
        return nullptr;
    };
    for (const formlayout::LayoutLabel& label : layout.labels) {
        switch (label.section) {
        case formlayout::Section::Header:
            formlayout::addLayoutLabel(firstStub, label, rules);
            break;
        case formlayout::Section::Detail:
            formlayout::addLayoutLabel(cheque, label, rules);
            break;
        case formlayout::Section::Footer:
            // Without a second stub there is no band for Footer labels, so they are skipped.
            if (invoiceLines)
                formlayout::addLayoutLabel(*invoiceLines, label, rules);
            break;
        }
    }
}

// Defined here, where ChequeRows is a complete type, as the unique_ptr's deleter needs.
ChequeFormPrint::~ChequeFormPrint() = default;

} // namespace tamdesk::chequeform
