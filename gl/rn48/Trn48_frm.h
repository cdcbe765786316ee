#pragma once
// Trn48_frm: the selection of the trial balance: an account range, the period and whether accounts
// at zero print. Leaving the period towards anything but Exit or Help refuses a period outside 0 to 13.
#include "reportform/ReportModuleForm.h"

class QCheckBox;
class QLineEdit;

namespace tamdesk::gl {

class Trn48_frm : public reportform::TReportModuleForm {
public:
    explicit Trn48_frm(kit::ModuleInstance& module);

protected:
    void fillSelection() override;
    std::unique_ptr<reportform::ReportDocument> buildReport() override;

private:
    void PeriodExit(QWidget* next);

    QLineEdit* From_account;
    QLineEdit* To_Account;
    QLineEdit* Period;
    QCheckBox* Zero_accounts;
};

} // namespace tamdesk::gl
