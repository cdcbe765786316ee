/*
 * Maps document types to their stored keys and tells text lines by their line code.
 */
#include "DocumentRecords.h"

namespace tamdesk::inv {

std::string documentTypeCode(DocumentType type)
{
    switch (type) {
    case DocumentType::Invoice:
        return "1";
    case DocumentType::Order:
        return "2";
    case DocumentType::Quote:
        return "3";
    }
    // Reached only for a value outside the enumeration, which is stored as an invoice.
    return "1";
}

bool isTextLineCode(std::string_view lineCode)
{
    // Trailing blanks are cut so a padded "N   " matches; an all-blank code matches nothing.
    const size_t end = lineCode.find_last_not_of(' ');
    const std::string_view code = end == std::string_view::npos ? std::string_view() : lineCode.substr(0, end + 1);
    return code == "N" || code == "n";
}

} // namespace tamdesk::inv
