#pragma once
// Tdw48_frm: the selection of the client statements: the range of clients, the territory, the print
// date, the minimum balance, the yearly interest rate, and whether rows after the print date print.
#include "reportform/ReportModuleForm.h"

class QCheckBox;
class QLineEdit;

namespace tamdesk::ar {

class Tdw48_frm : public reportform::TReportModuleForm {
public:
    explicit Tdw48_frm(kit::ModuleInstance& module);

protected:
    std::unique_ptr<reportform::ReportDocument> buildReport() override;
    void fillSelection() override;

private:
    QLineEdit* From_client;
    QLineEdit* To_Client;
    QLineEdit* Territory;
    QLineEdit* Print_date;
    QLineEdit* Min_bal;
    QLineEdit* InterestRate;
    QCheckBox* Include_sub;
};

} // namespace tamdesk::ar
