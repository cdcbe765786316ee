#pragma once
// A date typed into a date edit that no data field stands behind (a report's dates, a procedure's
// cut-off): the edit takes what the date rule of the data fields takes (kitcore::ParseFieldText) and
// refuses, as it is left, what that rule refuses, with the same message in the user's language, so
// that an impossible date (31/02) never reaches a selection or a printed page.

#include <QString>

#include <optional>

namespace tamdesk::kit {

class TTamborelCustomMaskEdit;

// What a blank date edit means: no date yet (the window says at its button whether it needs one),
// or a date left out, refused as the edit is left with "Please enter a date.".
enum class BlankDate { Taken, Refused };

// Why `text` is no date a date edit takes; nothing when it is one (or blank and taken).
std::optional<QString> dateRefusal(const QString& text, BlankDate blank = BlankDate::Taken);

// Makes `edit` refuse, each time it is left, a text that is no date (kit/FieldRefusal.h: the focus
// back with the text selected, the reason told once).
void refuseNoDateOnLeave(TTamborelCustomMaskEdit* edit, BlankDate blank = BlankDate::Taken);

} // namespace tamdesk::kit
