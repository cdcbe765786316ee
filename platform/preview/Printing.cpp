#include "preview/Printing.h"

#include "report/Messages.h"
#include "report/PageSpool.h"
#include "report/PaintedSink.h"
#include "report/PdfSink.h"
#include "report/ReportDefinition.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <functional>

namespace tamdesk::report {

namespace {
// Runs print into the chosen printer, or into the PDF offered when there is none; nothing when the
// user declines the PDF, declines the set-up dialog of a request that stops then, or the printer
// index names no printer. False when the PDF offered instead could not be written whole (the user
// is told why).
bool withOutput(const PrintRequest& request, PrintDialogs& dialogs,
                const std::function<void(PageSink&)>& print)
{
    const QStringList printers = dialogs.printers();
    if (printers.isEmpty()) {
        const QString fileName = dialogs.pdfFileInstead();
        if (fileName.isEmpty())
            return true;
        PdfSink pdf(fileName);
        print(pdf);
        if (pdf.error().isEmpty())
            return true;
        dialogs.information(cannotWriteFileMessage(fileName, pdf.error()));
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    if (request.printerIndex >= 0) {
        if (request.printerIndex >= printers.size()) {
            dialogs.information(noSuchPrinterMessage(request.printerIndex));
            return true;
        }
        printer.setPrinterName(printers[request.printerIndex]);
    }
    printer.setCopyCount(request.copies);
    if (request.showSetUp && !dialogs.setUpPrinter(printer) && request.stopIfSetUpDeclined)
        return true;
    PaintedSink sink(printer);
    print(sink);
    return true;
}
} // namespace

QStringList printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QStringList PrintDialogs::printers() const
{
    return printerNames();
}

RunResult printReport(ReportDefinition& report, const PrintRequest& request, PrintDialogs& dialogs,
                      const RunOptions& options)
{
    if (hasNothingToPrint(report)) {
        dialogs.information(nothingToPrintMessage());
        return RunResult{RunStatus::NothingToPrint, 0};
    }
    // Nothing is done until the pages are out: declined, or a PDF that was not written whole, is
    // not a completed print, and a caller that acts on the print having been made does not act.
    RunResult result{RunStatus::Cancelled, 0};
    if (!withOutput(request, dialogs, [&](PageSink& sink) { result = layoutReport(report, sink, options); }))
        result = RunResult{RunStatus::Cancelled, 0};
    return result;
}

void printSpooled(PageSpool& spool, const ReportDefinition& report, const PrintRequest& request,
                  PrintDialogs& dialogs)
{
    withOutput(request, dialogs, [&](PageSink& sink) { spool.replay(report, sink); });
}

} // namespace tamdesk::report
