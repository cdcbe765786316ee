#pragma once
// Runs a report into the preview window: the pages are laid out once into a spool, shown, and
// printed from the spool when the user presses Print. A report over datasets lays out into a spool
// inside one read snapshot and shows it after the snapshot has ended, so no read waits on the user:
//     PageSpool spool;
//     { db::ReadSnapshot snapshot(db); layoutReport(report, spool); }
//     showPreview(spool, report, dialogs);
#include "preview/Printing.h"

class QWidget;

namespace tamdesk::report {

RunResult previewReport(ReportDefinition& report, PrintDialogs& dialogs,
                        const PrintRequest& printRequest = {}, const RunOptions& options = {},
                        QWidget* parent = nullptr);

// The preview window's caption: the report's caption (its title in the user's language), or, for a
// report without one, the caption of the window it is previewed from; never the report's internal name.
QString previewTitle(const ReportDefinition& report, const QWidget* parent);

// Shows pages already laid out in the preview window, modally.
void showPreview(PageSpool& spool, const ReportDefinition& report, PrintDialogs& dialogs,
                 const PrintRequest& printRequest = {}, QWidget* parent = nullptr);

} // namespace tamdesk::report
