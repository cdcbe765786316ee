#pragma once
// A cheque amount written out in words, in English or in French, as the cheques print it: fixed
// pieces that carry their own blanks are joined as they are (the text is neither trimmed nor are
// its double blanks collapsed). The currency words come from the caller, without a leading blank.
// No widgets and no application object: the cheque designer's test print and the payables ledger
// both call this one function.
#include "core/Money.h"

#include <QString>

#include <optional>

namespace tamdesk::kit {

// What a zero amount gives: nothing, or the non-negotiable text (a negative amount always gives the
// non-negotiable text).
enum class ZeroAmount { Empty, NonNegotiable };

struct CurrencyWords {
    QString units; // "Dollars"
    QString cents; // "Cents"
};

struct AmountWords {
    QString text;
    QString refusal; // why the amount cannot be written, in the language asked for; empty when written
    bool written() const { return refusal.isEmpty(); }
};

// The largest amount the words can say is 9,999,999.99; a larger one is refused with a message.
// `languageId` is the module context's language: 0 or 10 English, 21062 French; any other gives
// nothing, so that the caller keeps the text it had.
std::optional<AmountWords> AmountInWords(db::Money amount, int languageId, const CurrencyWords& words,
                                         ZeroAmount zero);

} // namespace tamdesk::kit
