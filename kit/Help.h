#pragma once
// Opens a help file with the desktop's viewer for it. Desktop viewers open a whole file, so the
// help context is not passed on. A missing help file is not an error: the user is told in a short
// message.
#include <QString>

namespace tamdesk::kit {

void ShowHelp(const QString& helpFile, int helpContext);

} // namespace tamdesk::kit
