/*
 * Reads a settings switch: under OnUnlessNo it is off only for "N" in either case, otherwise only
 * "Y" in either case turns it on.
 */
#include "settings/Flag.h"
#include "settings/Settings.h"

namespace tamdesk::settings {

bool isOn(const QString& value, FlagMeaning meaning)
{
    if (meaning == FlagMeaning::OnUnlessNo)
        return value.compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
    return value.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

bool flag(const Key& key, FlagMeaning meaning) { return isOn(read(key), meaning); }

} // namespace tamdesk::settings
