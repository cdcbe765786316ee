/*
 * Reads the first row of the company's ctrl table into an EntryControl, then closes the table.
 */
#include "EntryControl.h"

#include "db/Dataset.h"

namespace tamdesk::inv {

EntryControl readEntryControl(db::Database& company)
{
    db::Dataset ctrl(company);
    ctrl.setTableName("ctrl");
    ctrl.open();
    ctrl.first();
    EntryControl control;
    control.rates.federal = ctrl["Ctrl_fed_rate"].asFloat();
    control.rates.provincial1 = ctrl["Ctrl_pro_rate1"].asFloat();
    control.rates.provincial2 = ctrl["Ctrl_pro_rate2"].asFloat();
    control.generalSalesAccnt = int(ctrl["Ctrl_general_sales_accnt"].asInteger());
    control.period = int(ctrl["Ctrl_fa_period"].asInteger());
    control.endOfYearPending = ctrl["Ctrl_eom_ar"].asBoolean();
    control.receivablesAccnt = int(ctrl["Ctrl_ar_accnt"].asInteger());
    // Payment kinds come from numbered fields starting at 1: Ctrl_pmt_name3 and Ctrl_pmt_accnt3
    // fill element 2 of the list.
    for (int k = 1; k <= PaymentKinds; ++k) {
        PaymentKind& kind = control.paymentKinds[size_t(k - 1)];
        kind.name = ctrl["Ctrl_pmt_name" + std::to_string(k)].asText();
        kind.account = int(ctrl["Ctrl_pmt_accnt" + std::to_string(k)].asInteger());
    }
    ctrl.close();
    return control;
}

} // namespace tamdesk::inv
