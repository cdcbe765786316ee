/*
 * Maps each side to its fixed table and field names, built once as function-local statics. It also
 * gives the sign that a control account's debit and credit take in a subledger row.
 */
#include "Side.h"

namespace tamdesk::subledger {

const SideTables& tablesOf(Side side)
{
    static const SideTables receivables{"car",          "Car_",          "Car_client",  "cli",
                                        "Cli_",         1,               "Ctrl_ar_period", "Ctrl_ar_accnt",
                                        "Ctrl_eom_ar",  "Ctrl_sales_accnt"};
    static const SideTables payables{"cap",         "Cap_",         "Cap_supplier",   "sup",
                                     "Sup_",        3,              "Ctrl_ap_period", "Ctrl_ap_accnt",
                                     "Ctrl_eom_ap", "Ctrl_ap_purch_accnt"};
    // Any side other than Receivables gets the payables tables.
    return side == Side::Receivables ? receivables : payables;
}

db::Money signedAmount(Side side, db::Money debit, db::Money credit)
{
    // A debit of 100 with no credit gives 100 on receivables and -100 on payables.
    return side == Side::Receivables ? debit - credit : credit - debit;
}

} // namespace tamdesk::subledger
