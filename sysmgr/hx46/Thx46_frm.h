#pragma once
// Thx46_frm: the selection of the list of users: a range of user codes.
#include "reportform/ReportModuleForm.h"

class QLineEdit;

namespace tamdesk::sysmgr {

class Thx46_dm;

class Thx46_frm : public reportform::TReportModuleForm {
    Q_OBJECT
public:
    Thx46_frm(kit::ModuleInstance& module, Thx46_dm& dm);

protected:
    void activateModule() override;
    std::unique_ptr<reportform::ReportDocument> buildReport() override;
    void closeModule() override;

private:
    Thx46_dm& dm_;
    QLineEdit* editFrom;
    QLineEdit* editto;
};

} // namespace tamdesk::sysmgr
