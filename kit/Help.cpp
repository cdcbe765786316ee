#include "kit/Help.h"

#include "l10n/Text.h"
#include "ui/Dialogs.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace tamdesk::kit {

void ShowHelp(const QString& helpFile, int helpContext)
{
    const QFileInfo file(helpFile);
    if (!file.isFile()) {
        // The file's name alone: where the program keeps it says nothing to the user.
        ui::showMessage(l10n::text("Help is not available: %1 was not found.",
                                   "L'aide n'est pas disponible : %1 est introuvable.")
                            .arg(file.fileName()));
        return;
    }
    // Desktop viewers open a file as a whole: the context number has no way to reach them.
    QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile));
}

QString suiteHelpFileName()
{
    return l10n::text("tamdesk.hlp", "tamdeskfr.hlp");
}

} // namespace tamdesk::kit
