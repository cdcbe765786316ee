#pragma once
// The two subledgers, built once: receivables (client rows in car, clients in cli) and payables
// (supplier rows in cap, suppliers in sup). Everything that differs between them is data here, so
// one rule serves both.
#include "core/Money.h"

namespace tamdesk::subledger {

enum class Side { Receivables, Payables };

// The tables and fields of a side, by name.
struct SideTables {
    const char* rows;                // "car", "cap"
    const char* rowPrefix;           // "Car_", "Cap_"
    const char* rowParty;            // "Car_client", "Cap_supplier"
    const char* parties;             // "cli", "sup"
    const char* partyPrefix;         // "Cli_", "Sup_"
    int journal;                     // 1 sales, 3 purchases
    const char* periodField;         // "Ctrl_ar_period", "Ctrl_ap_period"
    const char* controlAccountField; // "Ctrl_ar_accnt", "Ctrl_ap_accnt"
    const char* endOfYearField;      // "Ctrl_eom_ar", "Ctrl_eom_ap"
    const char* distributionField;   // "Ctrl_sales_accnt", "Ctrl_ap_purch_accnt" (followed by 1 to 8)
};

const SideTables& tablesOf(Side side);

// The amount of a subledger row made from the control account's debit and credit: positive when
// it raises what the client owes (debit − credit) or what is owed to the supplier (credit − debit).
// The row's type never changes the sign.
db::Money signedAmount(Side side, db::Money debit, db::Money credit);

} // namespace tamdesk::subledger
