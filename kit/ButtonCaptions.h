#pragma once
// The captions of the Exit and Help buttons that nearly every module form shows, written once for
// the forms' caption registry (TModuleForm::caption) and the dialogs that set their texts directly.
#include "l10n/Text.h"

namespace tamdesk::kit {

inline constexpr l10n::Text exitCaption{"Exit", "Quitter"};
inline constexpr l10n::Text helpCaption{"Help", "Aide"};

} // namespace tamdesk::kit
