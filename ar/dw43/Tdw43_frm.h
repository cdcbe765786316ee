#pragma once
// Tdw43_frm: the selection of the list of clients: the order (clients or salesmen), the ranges of
// clients and salesmen, the territory pattern, detailed or summary.
#include "reportform/ReportModuleForm.h"

class QLineEdit;
class QRadioButton;

namespace tamdesk::ar {

class Tdw43_frm : public reportform::TReportModuleForm {
public:
    explicit Tdw43_frm(kit::ModuleInstance& module);

protected:
    std::unique_ptr<reportform::ReportDocument> buildReport() override;

private:
    QRadioButton* bySalesmen_;
    QLineEdit* FromClient;
    QLineEdit* ToClient;
    QLineEdit* FromSalesman;
    QLineEdit* ToSalesman;
    QLineEdit* Terr;
    QRadioButton* summary_;
};

} // namespace tamdesk::ar
