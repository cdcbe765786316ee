/*
 * Builds the report engine's messages, each given as an English and a French text from which
 * l10n::text picks, with any file name, reason or number filled in by QString::arg.
 */
#include "report/Messages.h"

#include "l10n/Text.h"

namespace tamdesk::report {

QString nothingToPrintMessage()
{
    return l10n::text("There is nothing to print.", "Il n'y a rien à imprimer.");
}

QString cannotWriteFileMessage(const QString& fileName, const QString& reason)
{
    // Both values fill %1 and %2 in one pass, so a % in the file name is not taken for a
    // placeholder.
    return l10n::text("Cannot write the file %1: %2", "Impossible d'écrire le fichier %1 : %2")
        .arg(fileName, reason);
}

QString noSuchPrinterMessage(int index)
{
    return l10n::text("There is no printer number %1.", "Il n'y a pas d'imprimante numéro %1.")
        .arg(index);
}

QString pagesNotAssembledReason()
{
    return l10n::text("the painted pages could not be put together",
                      "les pages dessinées n'ont pas pu être assemblées");
}

} // namespace tamdesk::report
