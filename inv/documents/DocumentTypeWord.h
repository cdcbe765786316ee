#pragma once
// The word that names a document's type in lists: "Invoice", "Order" or "Quote" for the stored
// type "1", "2" or "3".
#include "l10n/Text.h"

#include <string_view>

namespace tamdesk::inv {

// Both languages' words for a stored type; two empty words for a code that names no type.
l10n::Text documentTypeWord(std::string_view code);

} // namespace tamdesk::inv
