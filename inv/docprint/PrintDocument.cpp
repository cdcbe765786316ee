/*
 * Sends a built document print to the printing engine. For the print that follows a save, it turns
 * any failure into a message for the user.
 */
#include "PrintDocument.h"

#include "l10n/Text.h"
#include "preview/Printing.h"

#include <exception>

namespace tamdesk::docprint {

report::RunResult printDocument(const PrintPlace& place, const DocumentKey& document, int copies,
                                report::PrintDialogs& dialogs)
{
    DocumentPrint print(place, document, copies);
    report::PrintRequest request;
    request.showSetUp = false;
    // There is no set-up dialog, and index -1 selects the default printer.
    request.printerIndex = -1;
    // The copies are in the report: a PDF offered instead holds them too.
    request.copies = 1;
    return report::printReport(print.report(), request, dialogs);
}

QString printSavedDocument(bool& printChecked, const PrintPlace& place, const DocumentKey& document, int copies,
                           report::PrintDialogs& dialogs)
{
    if (!printChecked) {
        printChecked = true;
        return {};
    }
    // The number is filled in first; the reason fills %2 in whichever catch runs.
    const QString saved = l10n::text("Document %1 is saved, but it could not be printed:\n%2",
                                     "Le document %1 est enregistré, mais il n'a pu être imprimé :\n%2")
                              .arg(document.number);
    try {
        printDocument(place, document, copies, dialogs);
    } catch (const DocumentNotPrinted& refusal) {
        return saved.arg(refusal.message);
    } catch (const std::exception& error) {
        return saved.arg(QString::fromUtf8(error.what()));
    }
    return {};
}

} // namespace tamdesk::docprint
