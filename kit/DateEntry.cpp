/*
 * Checks a date typed with no data field behind it by the data fields' own date rule, and ties
 * that check to the edit's leaving.
 */
#include "kit/DateEntry.h"

#include "kit/FieldRefusal.h"
#include "kit/TTamborelCustomMaskEdit.h"
#include "kit/core/FieldInput.h"

#include "db/TableDef.h"
#include "l10n/Text.h"

namespace tamdesk::kit {

std::optional<QString> dateRefusal(const QString& text, BlankDate blank)
{
    const kitcore::FieldInput input = kitcore::ParseFieldText(db::FieldType::Date, text);
    if (!input.accepted())
        return input.refusal;
    // A text accepted with a null value passes under BlankDate::Taken and is refused only under
    // Refused.
    if (input.value.isNull() && blank == BlankDate::Refused)
        return l10n::text("Please enter a date.", "Entrez une date SVP.");
    return std::nullopt;
}

void refuseNoDateOnLeave(TTamborelCustomMaskEdit* edit, BlankDate blank)
{
    QObject::connect(edit, &TTamborelCustomMaskEdit::exited, edit, [edit, blank] {
        if (const std::optional<QString> refusal = dateRefusal(edit->text(), blank))
            refuseOnLeave(edit, *refusal);
    });
}

} // namespace tamdesk::kit
