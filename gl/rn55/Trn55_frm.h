#pragma once
// Trn55_frm: the selection of the chart of accounts report: an account range.
#include "reportform/ReportModuleForm.h"

class QLineEdit;

namespace tamdesk::gl {

class Trn55_dm;

class Trn55_frm : public reportform::TReportModuleForm {
    Q_OBJECT
public:
    Trn55_frm(kit::ModuleInstance& module, Trn55_dm& dm);

protected:
    void activateModule() override;
    std::unique_ptr<reportform::ReportDocument> buildReport() override;
    void closeModule() override;

private:
    Trn55_dm& dm_;
    QLineEdit* GlFrom;
    QLineEdit* GlTo;
};

} // namespace tamdesk::gl
