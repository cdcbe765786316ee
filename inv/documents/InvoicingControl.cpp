#include "InvoicingControl.h"

#include "ledger/ControlRecord.h"

#include <string>
#include <vector>

namespace tamdesk::inv {

std::int64_t InvoicingControl::lastNumber(DocumentType type) const
{
    switch (type) {
    case DocumentType::Order:
        return lastOrder;
    case DocumentType::Quote:
        return lastQuote;
    case DocumentType::Invoice:
        break;
    }
    return lastInvoice;
}

const char* counterField(DocumentType type)
{
    switch (type) {
    case DocumentType::Order:
        return "Ctrl_fa_order";
    case DocumentType::Quote:
        return "Ctrl_fa_quote";
    case DocumentType::Invoice:
        break;
    }
    return "Ctrl_fa_invoice";
}

namespace {

std::string paymentNameField(size_t kind)
{
    return "Ctrl_pmt_name" + std::to_string(kind + 1);
}

std::string paymentAccountField(size_t kind)
{
    return "Ctrl_pmt_accnt" + std::to_string(kind + 1);
}

// The fields of the control record read below, and no other.
std::vector<std::string> invoicingFields()
{
    std::vector<std::string> fields{"Ctrl_fa_invoice", "Ctrl_fa_order",      "Ctrl_fa_quote",
                                    "Ctrl_fed_rate",   "Ctrl_pro_rate1",     "Ctrl_pro_rate2",
                                    "Ctrl_fa_period",  "Ctrl_ar_accnt",      "Ctrl_fed_tax_accnt",
                                    "Ctrl_Pro_tax_accnt"};
    for (size_t kind = 0; kind < PaymentKinds; ++kind) {
        fields.push_back(paymentNameField(kind));
        fields.push_back(paymentAccountField(kind));
    }
    return fields;
}

} // namespace

InvoicingControl readInvoicingControl(db::Database& company)
{
    const ledger::ControlRecord ctrl(company, invoicingFields());
    InvoicingControl control;
    if (ctrl.id() == 0)
        return control;
    const auto integer = [&](const std::string& field) { return ctrl.integer(field); };
    control.id = ctrl.id();
    control.lastInvoice = integer("Ctrl_fa_invoice");
    control.lastOrder = integer("Ctrl_fa_order");
    control.lastQuote = integer("Ctrl_fa_quote");
    control.rates = {ctrl.number("Ctrl_fed_rate"), ctrl.number("Ctrl_pro_rate1"), ctrl.number("Ctrl_pro_rate2")};
    control.period = int(integer("Ctrl_fa_period"));
    control.receivablesAccount = integer("Ctrl_ar_accnt");
    control.federalTaxAccount = integer("Ctrl_fed_tax_accnt");
    control.provincialTaxAccount = integer("Ctrl_Pro_tax_accnt");
    for (size_t kind = 0; kind < control.paymentKinds.size(); ++kind)
        control.paymentKinds[kind] = {ctrl.text(paymentNameField(kind)), integer(paymentAccountField(kind))};
    return control;
}

} // namespace tamdesk::inv
