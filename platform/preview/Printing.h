#pragma once
// Printing a report through QPrinter: on the printer chosen by its index in the system's printer
// list, or on the one chosen in the printer set-up dialog. With no printer installed the user is
// offered a PDF file instead. Dialogs go through PrintDialogs so that the kit (and tests) answer
// them.
#include "report/Layout.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPrinter;

namespace tamdesk::report {

class PageSpool;
class ReportDefinition;

class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // The printers offered, in the order printer indexes refer to: the system's.
    virtual QStringList printers() const;
    // The printer set-up dialog; true when the user accepted it. Unless the request says to stop on
    // a declined dialog, printing goes on afterwards on the printer as it was left.
    virtual bool setUpPrinter(QPrinter& printer) = 0;
    // Asked when no printer is installed: the PDF file to write instead; empty declines.
    virtual QString pdfFileInstead() = 0;
    virtual void information(const QString& message) = 0;
};

struct PrintRequest {
    bool showSetUp = true;  // the printer set-up dialog first
    // A declined set-up dialog prints nothing and the run is Cancelled, for a caller that acts on
    // the print having been made.
    bool stopIfSetUpDeclined = false;
    int printerIndex = -1;  // position in printerNames(); -1: the default printer
    int copies = 1;
};

// The system's printers (CUPS through Qt), in the order printer indexes refer to.
QStringList printerNames();

// Where a print goes: the printer as its set-up dialog left it, or the PDF file offered instead
// when no printer is installed.
struct PrintOutput {
    PrintOutput();
    PrintOutput(PrintOutput&&) noexcept;
    ~PrintOutput();

    std::unique_ptr<QPrinter> printer; // none: the PDF file
    QString pdfFile;
};

// Asks the dialogs a print asks before anything prints, the same for every report and printing
// module: with no printer installed, the PDF file to write instead (whether or not the request
// shows the set-up dialog); otherwise the request's printer, set up in the printer set-up dialog
// when the request shows it. Nothing when the user declined the PDF, declined the set-up dialog
// of a request that stops then, or the printer index names no printer (the user is told).
std::optional<PrintOutput> choosePrintOutput(const PrintRequest& request, PrintDialogs& dialogs);

// Lays the report out straight onto the printer (or into the PDF offered instead). Completed only
// when the pages went out: a declined PDF, or one that could not be written whole, is Cancelled.
RunResult printReport(ReportDefinition& report, const PrintRequest& request, PrintDialogs& dialogs,
                      const RunOptions& options = {});
// Prints pages already laid out (from the preview), so the paper shows exactly what was seen.
void printSpooled(PageSpool& spool, const ReportDefinition& report, const PrintRequest& request,
                  PrintDialogs& dialogs);

} // namespace tamdesk::report
