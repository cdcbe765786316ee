#pragma once
// A product as the list of products gives it back: its line code padded to three characters,
// followed by its item code ("AB X1"). Forms with separate line and item code edits split it.
#include <QString>

namespace tamdesk::inv {

struct ProductKey {
    QString lineCode;
    QString itemCode;
};

// The first three characters are the line code, the rest the item code: a key of three
// characters or fewer has no item code.
ProductKey splitProductKey(const QString& chosen);

} // namespace tamdesk::inv
