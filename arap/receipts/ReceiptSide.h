#pragma once
// What makes the cash receipts entry and the cash disbursements entry differ, as data: the
// subledger they pay (its tables and control fields), their work tables and where their templates
// live, their captions and messages, and the few behaviours in which the two entries part. The
// shared receipt form reads only this.
#include "subledger/Side.h"

#include "l10n/Text.h"

namespace tamdesk::arap {

// Where the template of a work table lives.
enum class TemplateFolder { DataRoot, Company };

struct WorkTableSource {
    const char* base;   // the work table is base + session
    const char* design; // the template it is made from
    TemplateFolder folder;
};

struct ReceiptCaptions {
    l10n::Text form; // followed by the period and its month
    l10n::Text tab;
    l10n::Text code;
    l10n::Text codeSearchHint;
    l10n::Text notFromParty;
    l10n::Text date;
    l10n::Text reference;
    l10n::Text memo;
    l10n::Text acceptHint;
    l10n::Text cancelHint;
};

struct ReceiptSide {
    const char* formName;       // "Tdw46_frm"
    const char* dataModuleName; // "Tdw46_dm"
    int helpContext;
    subledger::Side side;
    ReceiptCaptions captions;

    const char* nameLabel;   // the object name of the label of the client's name
    const char* notFromBox;  // the object name of the "not from a client" box
    const char* codeField;  // Cli_code
    const char* nameField;  // Cli_name
    const char* emailField; // Cli_email
    // The accounts a new distribution starts with after the control account ("Ctrl_cr_accnt"
    // followed by 1 to 8).
    const char* seedAccountField;

    WorkTableSource invoices;
    WorkTableSource distribution;

    l10n::Text invalidAccount;
    l10n::Text endOfYear; // the notice that the ledger's year end is pending

    // The side's own behaviours.
    bool hasNsfBox;                // the cheque came back: the client's NSF date is set
    bool choiceFocusesDate;        // a client accepted sends the focus to the date
    bool lookupLeavesCodeAtOnce;   // the code's exit runs right after the lookup
    bool notFromPartyMarksChosen;  // "not from a client" also sets the chosen flag
    bool cancelKeepsToday;         // Cancel shows today's date (else the empty date)
    bool f2PaysInFull;             // F2 in the invoice column pays in full

    const subledger::SideTables& tables() const { return subledger::tablesOf(side); }
};

const ReceiptSide& receiptsSide();
const ReceiptSide& disbursementsSide();

} // namespace tamdesk::arap
