/*
 * Runs the export dialog for one report, with prepare before it and cleanup after it, and closes
 * the module's form only after a completed export.
 */
#include "export/ExportReport.h"

#include "export/ExportDialog.h"
#include "export/StatusBox.h"

#include <QWidget>

namespace tamdesk::exporting {

int exportReport(QWidget& moduleForm, report::ReportDefinition& report, const std::function<void()>& prepare,
                 const std::function<void()>& cleanup)
{
    int result = 0;
    {
        StatusBox statusBox;
        ExportDialog dialog(&report, &statusBox);
        // cleanup runs from this destructor, so it also runs when prepare or the dialog throws,
        // and it runs before the dialog and status box are destroyed.
        struct CleanedUp {
            const std::function<void()>& cleanup;
            ~CleanedUp()
            {
                if (cleanup)
                    cleanup();
            }
        } cleanedUp{cleanup};
        if (prepare)
            prepare();
        result = dialog.showModal();
    }
    // The form closes only after the dialog and status box are gone.
    if (result == 1)
        moduleForm.close();
    return result;
}

} // namespace tamdesk::exporting
