#pragma once
// The cheque editor's messages, in both languages, with the kind of box each is shown in.
#include "core/Money.h"

#include <QString>

namespace tamdesk::cheques {

enum class ChequeMessage {
    OutOfBalance,         // the ten amounts do not sum to zero
    AccountNotFound,      // an account not in the chart
    PayablesForNonSupplier,
    InvoiceNotFound,
    AccountMissing,       // an amount without account
    InvoiceAlreadyIncluded,
    ControlAccount,       // the bank or payables control account typed in a free line
    SupplierNotFound,
};

// An information box (information icon) or a plain message box, both with an OK button.
enum class BoxKind { Information, Plain };

QString chequeMessage(ChequeMessage message, int languageId);
BoxKind boxKind(ChequeMessage message);

// An amount as the cheque messages name it, in the language's separators ("-1,234.50").
QString amountText(db::Money amount, int languageId);

// The list builder's notice for cheques too large for their amount in words.
QString suppliersToSplitMessage(const QString& suppliers, int languageId);

} // namespace tamdesk::cheques
