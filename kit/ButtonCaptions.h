#pragma once
// The captions and hints of the standard buttons that nearly every module form shows (Exit, Help,
// Quick Link, print screen), written once for the forms' caption registry (TModuleForm::caption and
// hint), the kit's bars and the dialogs that set their texts directly. Cancel, which the platform's
// dialogs show too, is l10n::cancelCaption.
#include "l10n/Text.h"

namespace tamdesk::kit {

inline constexpr l10n::Text exitCaption{"Exit", "Quitter"};
inline constexpr l10n::Text helpCaption{"Help", "Aide"};
// The Quick Link button's caption and hint, and the title of the QuickLink window itself.
inline constexpr l10n::Text quickLinkCaption{"Quick Link", "Lien Rapide"};
// The print-screen button's hint, in the two spellings the windows show; a form whose wording is
// neither passes its own text.
inline constexpr l10n::Text printScreenHint{"Print screen", "Imprimer l'écran"};
inline constexpr l10n::Text printScreenTitleHint{"Print Screen", "Imprimer l'écran"};

} // namespace tamdesk::kit
