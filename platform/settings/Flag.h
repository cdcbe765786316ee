#pragma once
// A yes/no switch of the settings. Most switches are on only when they read "Y" (either case), so
// that an empty or unknown value leaves them off; a few are on unless they read "N" (either case),
// so that only a plain no turns them off. Each reader says which, and reads through these.
#include "settings/Keys.h"

#include <QString>

namespace tamdesk::settings {

enum class FlagMeaning { OnWhenYes, OnUnlessNo };

bool isOn(const QString& value, FlagMeaning meaning = FlagMeaning::OnWhenYes);
// The switch as the process's store holds it now.
bool flag(const Key& key, FlagMeaning meaning = FlagMeaning::OnWhenYes);

} // namespace tamdesk::settings
