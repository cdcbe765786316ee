#include "l10n/WelcomeCaption.h"
#include "l10n/Formatter.h"
#include "l10n/Language.h"
#include "l10n/Text.h"

namespace tamdesk::l10n {

QString welcomeCaption(int languageId, const QDateTime& now)
{
    // Each format ends with one blank; the quoted greeting ends with two.
    const Text format{"\"Welcome to Tamdesk  \" dddd, mmmm d, yyyy ",
                      "\"Bienvenue à Tamdesk  \" dddd, d mmmm yyyy "};
    return Formatter().formatDateTime(format.in(languageId), now);
}

} // namespace tamdesk::l10n
