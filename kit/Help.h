#pragma once
// Opens a help file with the desktop's viewer for it. Desktop viewers open a whole file, so the
// help context is not passed on. A missing help file is not an error: the user is told in a short
// message.
#include <QString>

namespace tamdesk::kit {

void ShowHelp(const QString& helpFile, int helpContext);

// The suite's own help file in the current language ("tamdesk.hlp", "tamdeskfr.hlp"), which the
// supplier file, the list of suppliers and the first-company module name instead of the ledgers'
// help file.
QString suiteHelpFileName();

} // namespace tamdesk::kit
