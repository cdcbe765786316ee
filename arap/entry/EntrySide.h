#pragma once
// What makes the sales entry and the purchases entry differ, as data: the subledger it posts to
// (whose messages and type names it shows), the client's or supplier's fields it reads, its
// captions, the order of its fields and of the checks at Accept, and how a refused field is handed
// back. The shared entry form reads only this.
#include "subledger/EntryMessages.h"
#include "subledger/Side.h"

#include "l10n/Text.h"

#include <array>
#include <vector>

namespace tamdesk::arap {

using subledger::EntryMessage;

// The steps of Accept before the posting itself, in the order a side runs them. MarkPosting sets
// the context's parameter to "Y": a check after it leaves it so when it stops the posting.
enum class AcceptStep { MarkPosting, Balance, InvoiceNumber, Reference, CashSale };

// How a check's message is shown: an information dialog or a plain message, and whether the focus
// moves to the field before the message or after it, or not at all.
enum class Notice { Information, Plain };
enum class FocusMove { AfterMessage, BeforeMessage, None };

struct CheckStyle {
    Notice notice;
    FocusMove focus;
};

struct EntryCaptions {
    l10n::Text form;     // followed by the period and its month
    l10n::Text tab;
    l10n::Text code;
    l10n::Text cashBox;
    l10n::Text memo;
    l10n::Text type;
    l10n::Text invoice;
    l10n::Text date;
    l10n::Text dueDate;
    l10n::Text reference;
    l10n::Text totals;
    l10n::Text codeSearchHint;
    l10n::Text acceptHint;
    l10n::Text cancelHint;
    l10n::Text eoyDialogCaption;
};

// The data-entry fields of the header, named as the tab order needs them.
enum class HeaderField { Code, CashBox, Memo, Type, Invoice, Date, DueDate, Reference };

struct EntrySide {
    const char* formName;       // "Tdw45_frm"
    const char* dataModuleName; // "Tdw45_dm"
    int helpContext;
    EntryCaptions captions;
    subledger::Side side;

    // The client's (supplier's) fields the form shows and uses; the rest are the subledger's.
    const char* codeField;      // Cli_code
    std::array<const char*, 5> addressFields;
    const char* dueDaysField;   // Cli_du_days
    const char* emailField;

    std::vector<HeaderField> tabOrder; // the grid follows
    std::vector<AcceptStep> acceptSteps;
    CheckStyle balanceCheck;
    CheckStyle invoiceCheck;
    CheckStyle referenceCheck;
    CheckStyle cashSaleCheck;

    // Once the invoice field accepts a number the party can no longer change until the screen is reset.
    bool lockCodeOnInvoice;
    // Leaving the reference empty on a memo: true sends the focus back silently on every exit;
    // false tells why, unless the focus goes to a control that skips the exit checks.
    bool silentReferenceExit;
    // A number refused by the invoice rule is emptied (true) or selected (false).
    bool emptyRefusedInvoice;

    const subledger::SideTables& tables() const { return subledger::tablesOf(side); }
    // A message in the current language.
    QString message(subledger::EntryMessage id) const;
};

const EntrySide& salesSide();
const EntrySide& purchasesSide();

} // namespace tamdesk::arap
