/*
 * Reads the invoicing fields of the company's control record into an InvoicingControl, and maps
 * each document type to its counter and its counter field. The field names are built once and
 * handed to ledger::ControlRecord, which is then read field by field; payment kind k is read from
 * the fields numbered k + 1.
 */
#include "InvoicingControl.h"

#include "ledger/ControlRecord.h"

#include <array>
#include <string>
#include <vector>

namespace tamdesk::inv {

std::int64_t InvoicingControl::lastNumber(DocumentType type) const
{
    // Invoice, and any value outside the three cases, reads the invoice counter; counterField
    // below chooses the same way.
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

// The fields of the control record read below, and no other: the counters, the rates, the period
// and accounts, then each payment kind's name and account. Made once: every save reads them.
struct InvoicingFields {
    std::vector<std::string> all;
    std::array<std::string, PaymentKinds> paymentName;
    std::array<std::string, PaymentKinds> paymentAccount;
};

const InvoicingFields& invoicingFields()
{
    // A function-local static, built on first use and shared by every later read.
    static const InvoicingFields fields = [] {
        InvoicingFields made{{"Ctrl_fa_invoice", "Ctrl_fa_order", "Ctrl_fa_quote", "Ctrl_fed_rate", "Ctrl_pro_rate1",
                              "Ctrl_pro_rate2", "Ctrl_fa_period", "Ctrl_ar_accnt", "Ctrl_fed_tax_accnt",
                              "Ctrl_Pro_tax_accnt"},
                             {},
                             {}};
        // Kind 0 gives Ctrl_pmt_name1 and Ctrl_pmt_accnt1; the pairs follow the ten fixed names,
        // so `all` holds 10 + 2 × PaymentKinds names.
        for (size_t kind = 0; kind < PaymentKinds; ++kind) {
            made.paymentName[kind] = "Ctrl_pmt_name" + std::to_string(kind + 1);
            made.paymentAccount[kind] = "Ctrl_pmt_accnt" + std::to_string(kind + 1);
            made.all.push_back(made.paymentName[kind]);
            made.all.push_back(made.paymentAccount[kind]);
        }
        return made;
    }();
    return fields;
}

} // namespace

InvoicingControl readInvoicingControl(db::Database& company)
{
    const InvoicingFields& fields = invoicingFields();
    const ledger::ControlRecord ctrl(company, fields.all);
    InvoicingControl control;
    // An id of 0 stands for no record read: every member then keeps its default of 0 or empty.
    if (ctrl.id() == 0)
        return control;
    const auto integer = [&](std::string_view field) { return ctrl.integer(field); };
    control.id = ctrl.id();
    control.lastInvoice = integer("Ctrl_fa_invoice");
    control.lastOrder = integer("Ctrl_fa_order");
    control.lastQuote = integer("Ctrl_fa_quote");
    // The two provincial fields go to provincial1 and provincial2, in the member order of
    // TaxRates.
    control.rates = {ctrl.number("Ctrl_fed_rate"), ctrl.number("Ctrl_pro_rate1"), ctrl.number("Ctrl_pro_rate2")};
    control.period = int(integer("Ctrl_fa_period"));
    control.receivablesAccount = integer("Ctrl_ar_accnt");
    control.federalTaxAccount = integer("Ctrl_fed_tax_accnt");
    control.provincialTaxAccount = integer("Ctrl_Pro_tax_accnt");
    for (size_t kind = 0; kind < control.paymentKinds.size(); ++kind)
        control.paymentKinds[kind] = {ctrl.text(fields.paymentName[kind]), integer(fields.paymentAccount[kind])};
    return control;
}

} // namespace tamdesk::inv
