#pragma once
// An amount typed into a currency field that a form keeps in memory (not bound to a record).
#include "core/Money.h"

#include <QString>

namespace tamdesk::kitcore {

struct TypedAmount {
    db::Money amount;
    QString refusal; // empty when accepted, else why, in the user's language
    bool accepted() const { return refusal.isEmpty(); }
};

// The typed text read as the currency field reads it, rounded to cents, halves to even, as the
// field would hold it; an empty text is 0.
TypedAmount ParseAmountText(const QString& typed);

} // namespace tamdesk::kitcore
