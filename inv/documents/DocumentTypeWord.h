#pragma once
// The word that names a document's type in lists: "Invoice", "Order" or "Quote" for the stored
// type "1", "2" or "3"; and a document as messages name it.
#include "DocumentRecords.h"

#include "l10n/Text.h"

#include <QString>

#include <string>
#include <string_view>

namespace tamdesk::inv {

// Both languages' words for a stored type; two empty words for a code that names no type.
l10n::Text documentTypeWord(std::string_view code);

// "Invoice 1001", "La commande 40", ... in `languageId`.
QString documentName(DocumentType type, const std::string& number, int languageId);

} // namespace tamdesk::inv
