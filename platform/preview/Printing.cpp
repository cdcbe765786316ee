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
// Runs print into the output the request's dialogs chose; nothing when none was chosen. False when
// the PDF offered instead could not be written whole (the user is told why).
bool withOutput(const PrintRequest& request, PrintDialogs& dialogs,
                const std::function<void(PageSink&)>& print)
{
    const std::optional<PrintOutput> output = choosePrintOutput(request, dialogs);
    if (!output)
        return true;
    if (!output->printer) {
        PdfSink pdf(output->pdfFile);
        print(pdf);
        if (pdf.error().isEmpty())
            return true;
        dialogs.information(cannotWriteFileMessage(output->pdfFile, pdf.error()));
        return false;
    }
    PaintedSink sink(*output->printer);
    print(sink);
    return true;
}
} // namespace

PrintOutput::PrintOutput() = default;
PrintOutput::PrintOutput(PrintOutput&&) noexcept = default;
PrintOutput::~PrintOutput() = default;

std::optional<PrintOutput> choosePrintOutput(const PrintRequest& request, PrintDialogs& dialogs)
{
    PrintOutput output;
    const QStringList printers = dialogs.printers();
    if (printers.isEmpty()) {
        output.pdfFile = dialogs.pdfFileInstead();
        if (output.pdfFile.isEmpty())
            return std::nullopt;
        return output;
    }
    output.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *output.printer;
    printer.setFullPage(true);
    if (request.printerIndex >= 0) {
        if (request.printerIndex >= printers.size()) {
            dialogs.information(noSuchPrinterMessage(request.printerIndex));
            return std::nullopt;
        }
        printer.setPrinterName(printers[request.printerIndex]);
    }
    printer.setCopyCount(request.copies);
    if (request.showSetUp && !dialogs.setUpPrinter(printer) && request.stopIfSetUpDeclined)
        return std::nullopt;
    return output;
}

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
