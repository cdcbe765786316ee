/*
 * Builds, on first call, one setup for invoicing on the ledgers' shared end-of-month form and data
 * module, and hands out that same object on every later call. The setup holds the form and
 * data-module names, the labels in both languages, the control field of the period, and a run that
 * transfers invoices and returns the message shown to the user.
 */
#include "InvoicingMonthEnd.h"

#include "inv/closing/MonthEndTransfer.h"

namespace tamdesk::inv {

const arap::MonthEndSetup& invoicingMonthEnd()
{
    static const arap::MonthEndSetup setup{
        "Tmz51_frm",
        "Tmz51_dm",
        511,
        {"Transfer up to this date", "Transférer jusqu'à cette date"},
        {{"This program transfers the current invoices to the ", "Ce programme transfère les factures courantes dans le "},
         {"historical invoice register.  The program  also increases ", "registre des factures historiques.  Ce programme "},
         {"the period for this module by one (1).", "augmente la période de un (1). "}},
        "Ctrl_fa_period",
        false, // no end-of-year notice: the period stays at the last one
        [](db::Database& company, db::Date transferDate, int shownPeriod, kitcore::LockWait& wait) {
            // The transfer's outcome is turned into the text the form reports, for example "The
            // procedure is finished." or the refusal about an invoice that is already in the
            // history.
            return closingMessage(runInvoicingMonthEnd(company, transferDate, shownPeriod, wait));
        }};
    return setup;
}

} // namespace tamdesk::inv
