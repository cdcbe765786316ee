/*
 * Makes the module's form, installs the build callback the body returns, then makes the error
 * form.
 */
#include "reportform/ReportModule.h"

namespace tamdesk::reportform {

void runReportModule(kit::ModuleInstance& module, const char* formName, const TReportModuleForm::Frame& frame,
                     ReportBody body)
{
    auto& form = module.createMainForm<ReportModule>(module, formName, frame);
    form.setBuild(body(form));
    module.createErrorForm();
}

} // namespace tamdesk::reportform
