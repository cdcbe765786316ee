#pragma once
// Tkv42_frm: the selection of the list of suppliers: the range of suppliers, the territory pattern,
// detailed or summary.
#include "reportform/ReportModuleForm.h"

class QLineEdit;
class QRadioButton;

namespace tamdesk::ap {

class Tkv42_frm : public reportform::TReportModuleForm {
public:
    explicit Tkv42_frm(kit::ModuleInstance& module);

protected:
    std::unique_ptr<reportform::ReportDocument> buildReport() override;

private:
    QLineEdit* FromSupplier;
    QLineEdit* ToSupplier;
    QLineEdit* Terr;
    QRadioButton* summary_;
};

} // namespace tamdesk::ap
