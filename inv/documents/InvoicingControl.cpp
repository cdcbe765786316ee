#include "InvoicingControl.h"

#include "ledger/ControlRecord.h"

#include <string>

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

InvoicingControl readInvoicingControl(db::Database& company)
{
    const ledger::ControlRecord ctrl(company);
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
    for (size_t k = 0; k < control.paymentKinds.size(); ++k) {
        const std::string number = std::to_string(k + 1);
        control.paymentKinds[k] = {ctrl.text("Ctrl_pmt_name" + number), integer("Ctrl_pmt_accnt" + number)};
    }
    return control;
}

} // namespace tamdesk::inv
