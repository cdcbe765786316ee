/*
 * Returns the twelve month names, January first, in French for l10n::French and in English for any
 * other language value.
 */
#include "MonthNames.h"

#include "l10n/Language.h"

namespace tamdesk::sysmgr {

QStringList monthNames(int language)
{
    if (language == l10n::French)
        return {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};
    return {"January", "February", "March",     "April",   "May",      "June",
            "July",    "August",   "September", "October", "November", "December"};
}

} // namespace tamdesk::sysmgr
