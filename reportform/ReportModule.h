#pragma once
// A report module in one file. TAMDESK_REPORT_MODULE enters the module (the application exception
// handler after the forms, the error form ready), makes its form from the template with the frame
// given, and runs the body, which adds the selection's fields to `form` and returns the build
// callback that Print, Preview and Export run:
//
//     TAMDESK_REPORT_MODULE("rn55", "Trn55_frm", {115, {"Chart of accounts", "Charte des comptes"}})
//     {
//         QLineEdit* from = outside::addAccountField(form, "GlFrom", {"From account", "De compte"}, "Search_btn1");
//         return [&form, from] { return buildChartReport(form.database(), from->text(), form.heading()); };
//     }
#include "reportform/ReportModuleForm.h"

#include "kit/ModuleContract.h"

#include <functional>
#include <memory>

namespace tamdesk::reportform {

class ReportModule final : public TReportModuleForm {
public:
    using Build = std::function<std::unique_ptr<ReportDocument>()>;
    using TReportModuleForm::TReportModuleForm;

    using TReportModuleForm::addCheckBox;
    using TReportModuleForm::addField;
    using TReportModuleForm::addDateField;
    using TReportModuleForm::addRadioGroup;
    using TReportModuleForm::controlText;
    using TReportModuleForm::database;
    using TReportModuleForm::dataRootDatabase;
    using TReportModuleForm::heading;
    using TReportModuleForm::nextRow;
    using TReportModuleForm::refuse;
    using TReportModuleForm::selection;
    using TReportModuleForm::setKeyPreview;

    void setBuild(Build build) { build_ = std::move(build); }
    // At the first activation, once the database is open: the selection's starting values.
    void setFill(std::function<void()> fill) { fill_ = std::move(fill); }

private:
    std::unique_ptr<ReportDocument> buildReport() override { return build_(); }
    void fillSelection() override
    {
        if (fill_)
            fill_();
    }

    Build build_;
    std::function<void()> fill_;
};

using ReportBody = ReportModule::Build (*)(ReportModule& form);

// Makes the module's form, runs its body and makes the error form.
void runReportModule(kit::ModuleInstance& module, const char* formName, const TReportModuleForm::Frame& frame,
                     ReportBody body);

} // namespace tamdesk::reportform

#define TAMDESK_REPORT_MODULE(optionCode, formName, ...)                                                       \
    static ::tamdesk::reportform::ReportModule::Build tamdeskReportBody(::tamdesk::reportform::ReportModule& form); \
    TAMDESK_MODULE(optionCode, ::tamdesk::kit::HandlerStep::AfterForms)                                        \
    {                                                                                                          \
        ::tamdesk::reportform::runReportModule(module, formName, ::tamdesk::reportform::TReportModuleForm::Frame __VA_ARGS__, \
                                               &tamdeskReportBody);                                            \
    }                                                                                                          \
    static ::tamdesk::reportform::ReportModule::Build tamdeskReportBody(::tamdesk::reportform::ReportModule& form)
