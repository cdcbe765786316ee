#pragma once
// The Export button of every report module, in one call: the status box and the export dialog over
// the report, the report prepared as for printing (`prepare`, which opens its tables) just before
// the dialog shows, `cleanup` (which closes them) whatever happens, and the module's form closed
// after a completed export. Returns the dialog's result (1 after an export).
#include <functional>

class QWidget;

namespace tamdesk::report {
class ReportDefinition;
}

namespace tamdesk::exporting {

int exportReport(QWidget& moduleForm, report::ReportDefinition& report, const std::function<void()>& prepare = {},
                 const std::function<void()>& cleanup = {});

} // namespace tamdesk::exporting
