#pragma once
// Sending a saved document to paper: on the system's default printer, with no dialog; with no
// printer installed the user is offered a PDF file instead.
#include "DocumentPrint.h"

#include "report/Layout.h"

namespace tamdesk::report {
class PrintDialogs;
}

namespace tamdesk::docprint {

// Prints the document `copies` times (1 to 10). Raises DocumentNotPrinted, or the engine's error when
// the company cannot be read; Cancelled when the PDF offered instead was declined or not written.
report::RunResult printDocument(const PrintPlace& place, const DocumentKey& document, int copies,
                                report::PrintDialogs& dialogs);

// The print that follows a save. With "Print document" unchecked nothing is printed and the box is
// checked again, so that only this document's print is skipped. A print that fails leaves the saved
// document as it is: the result is what to tell the user, in the current language (empty when the
// document was printed or skipped).
QString printSavedDocument(bool& printChecked, const PrintPlace& place, const DocumentKey& document, int copies,
                           report::PrintDialogs& dialogs);

} // namespace tamdesk::docprint
