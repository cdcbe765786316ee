#pragma once
// Trn44_frm: the selection of the general journal report: the period of the entries.
#include "reportform/ReportModuleForm.h"

class QLineEdit;

namespace tamdesk::gl {

class Trn44_dm;

class Trn44_frm : public reportform::TReportModuleForm {
    Q_OBJECT
public:
    Trn44_frm(kit::ModuleInstance& module, Trn44_dm& dm);

protected:
    void activateModule() override;
    std::unique_ptr<reportform::ReportDocument> buildReport() override;
    void closeModule() override;

private:
    Trn44_dm& dm_;
    QLineEdit* Period;
};

} // namespace tamdesk::gl
