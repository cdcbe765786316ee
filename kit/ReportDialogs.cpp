/*
 * Implements the report engine's dialog hooks with the kit's own dialogs. It provides the printer
 * set-up, a PDF file name offered in the Documents folder with no parent window when no printer
 * exists, and an information message with only an OK button.
 */
#include "kit/ReportDialogs.h"

#include "l10n/Text.h"
#include "ui/Dialogs.h"

#include <QStandardPaths>

namespace tamdesk::kit {

bool ReportDialogs::setUpPrinter(QPrinter& printer)
{
    // Passes on the set-up dialog's result unchanged.
    return ui::printerSetup(printer);
}

QString ReportDialogs::pdfFileInstead()
{
    return ui::saveFileName(nullptr,
                            l10n::text("No printer is installed: save as PDF instead",
                                       "Aucune imprimante n'est installée : enregistrer en PDF"),
                            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                            QStringLiteral("PDF (*.pdf)"));
}

void ReportDialogs::information(const QString& message)
{
    ui::messageDlg(message, ui::DialogType::Information, {l10n::MsgButton::Ok});
}

} // namespace tamdesk::kit
