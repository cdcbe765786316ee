#pragma once
// Trn49_frm: the selection of the general ledger report: an account range and the period (14 for
// the whole year).
#include "reportform/ReportModuleForm.h"

class QLineEdit;

namespace tamdesk::gl {

class Trn49_dm;

class Trn49_frm : public reportform::TReportModuleForm {
    Q_OBJECT
public:
    Trn49_frm(kit::ModuleInstance& module, Trn49_dm& dm);

protected:
    void activateModule() override;
    std::unique_ptr<reportform::ReportDocument> buildReport() override;
    void closeModule() override;

private:
    Trn49_dm& dm_;
    QLineEdit* From_account;
    QLineEdit* To_Account;
    QLineEdit* Period;
};

} // namespace tamdesk::gl
