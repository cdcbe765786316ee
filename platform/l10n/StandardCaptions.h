#pragma once
// The captions that dialogs and forms of every layer share, written once: the platform's own
// dialogs show them as well as the modules' forms, so they live below the kit.
#include "l10n/Text.h"

namespace tamdesk::l10n {

// A dialog's or form's Cancel button, and the message boxes' Cancel.
inline constexpr Text cancelCaption{"Cancel", "Annuler"};

} // namespace tamdesk::l10n
