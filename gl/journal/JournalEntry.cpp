/*
 * Maps each entry type to its English and French text, and maps a stored type text back to a type
 * by its first character alone.
 */
#include "JournalEntry.h"

namespace tamdesk::gl {

l10n::Text entryTypeText(EntryType type)
{
    switch (type) {
    case EntryType::Recurring:
        return {"1- Recurring", "1- Récurrent"};
    case EntryType::Reversing:
        return {"2- Reversing", "2- Renversé"};
    // Regular breaks out to the shared return, which any value outside the three cases also
    // reaches.
    case EntryType::Regular:
        break;
    }
    return {"0- Regular", "0- Régulier"};
}

EntryType entryTypeOf(std::string_view typeText)
{
    if (typeText.starts_with('1'))
        return EntryType::Recurring;
    if (typeText.starts_with('2'))
        return EntryType::Reversing;
    return EntryType::Regular;
}

} // namespace tamdesk::gl
