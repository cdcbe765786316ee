#pragma once
// The main window's dated welcome caption in a language.
#include <QDateTime>
#include <QString>

namespace tamdesk::l10n {

// The date and time formatted with the welcome format of the language (English for 10, French for
// any other id), in the names of the formats in force.
QString welcomeCaption(int languageId, const QDateTime& now);

} // namespace tamdesk::l10n
