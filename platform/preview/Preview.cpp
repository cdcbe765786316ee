/*
 * Lays a report out once into a page spool and, only when the run completes, shows the spooled
 * pages in a modal preview window. That window's Print button replays the same spool to the output
 * the print dialogs choose, so the paper matches what was shown.
 */
#include "preview/Preview.h"

#include "report/Messages.h"
#include "report/PageSpool.h"
#include "preview/PreviewWindow.h"
#include "report/ReportDefinition.h"

#include <QWidget>

namespace tamdesk::report {

QString previewTitle(const ReportDefinition& report, const QWidget* parent)
{
    // A report with its own caption keeps it; with no caption and no parent, the empty caption is
    // returned as it is.
    if (!report.caption.isEmpty() || !parent)
        return report.caption;
    return parent->window()->windowTitle();
}

RunResult previewReport(ReportDefinition& report, PrintDialogs& dialogs,
                        const PrintRequest& printRequest, const RunOptions& options, QWidget* parent)
{
    PageSpool spool;
    const RunResult result = layoutReport(report, spool, options);
    // Only NothingToPrint tells the user; any other status that is not Completed returns with no
    // message and no window.
    if (result.status == RunStatus::NothingToPrint)
        dialogs.information(nothingToPrintMessage());
    if (result.status == RunStatus::Completed)
        showPreview(spool, report, dialogs, printRequest, parent);
    return result;
}

void showPreview(PageSpool& spool, const ReportDefinition& report, PrintDialogs& dialogs,
                 const PrintRequest& printRequest, QWidget* parent)
{
    // The print callback captures spool, report, dialogs and request by reference; that holds
    // because exec() blocks until the window closes, still inside this call.
    PreviewWindow window(spool, previewTitle(report, parent),
                         [&] { printSpooled(spool, report, printRequest, dialogs); }, parent);
    window.exec();
}

} // namespace tamdesk::report
