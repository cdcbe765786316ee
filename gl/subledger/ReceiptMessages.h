#pragma once
// The receipts' and disbursements' messages, whose texts differ between the two subledgers.
#include "Side.h"

#include <QString>

namespace tamdesk::subledger {

enum class ReceiptMessage {
    ReferenceMissing,
    OutOfBalance,
    ControlNotFromParty, // the control account in a receipt not from a client (not to a supplier)
    UnknownParty,
};

QString receiptMessage(Side side, ReceiptMessage message, int languageId);

} // namespace tamdesk::subledger
