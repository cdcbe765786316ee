#pragma once
// The launcher's own messages that more than one of its parts shows.
#include "l10n/Text.h"

namespace tamdesk::launcher {

inline const l10n::Text cannotLoadImage{"Can not load the image", "Impossible d'utiliser cette image"};
inline const l10n::Text shortcutExists{"This Shortcut already exists on the desktop",
                                       "Ce Raccourci exist déjà sur le bureau"};
inline const l10n::Text noAccess{"You do not have access to this option", "Vous n'avez pas accès à cette option"};

} // namespace tamdesk::launcher
