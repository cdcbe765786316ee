#pragma once
// The entry forms' seven messages, whose texts differ between the two subledgers.
#include "Side.h"

#include <QString>

namespace tamdesk::subledger {

enum class EntryMessage {
    InvoiceAlreadyThere, // a sale (purchase) with that number exists
    InvoiceNotFound,     // a debit or credit names an invoice with no sale (purchase)
    CashOnControl,       // a direct/cash sale touches the control account
    ReferenceMissing,
    OutOfBalance,
    InvoiceMissing,
    UnknownParty, // no such client (supplier)
};

QString entryMessage(Side side, EntryMessage message, int languageId);

} // namespace tamdesk::subledger
