#pragma once
// Runs a report into the preview window: the pages are laid out once into a spool, shown, and
// printed from the spool when the user presses Print.
#include "report/Printing.h"

class QWidget;

namespace tamdesk::report {

RunResult previewReport(ReportDefinition& report, PrintDialogs& dialogs,
                        const PrintRequest& printRequest = {}, const RunOptions& options = {},
                        QWidget* parent = nullptr);

} // namespace tamdesk::report
