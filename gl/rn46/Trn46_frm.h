#pragma once
// Trn46_frm: the selection of the transaction journals: the journal (six with the payroll programs,
// four without), the period and the date range.
#include "reportform/ReportModuleForm.h"

#include <vector>

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace tamdesk::kit {
class TTamborelMaskEdit;
}

namespace tamdesk::gl {

class Trn46_frm : public reportform::TReportModuleForm {
public:
    explicit Trn46_frm(kit::ModuleInstance& module);

protected:
    void fillSelection() override;
    std::unique_ptr<reportform::ReportDocument> buildReport() override;
    bool stopsOn(const QWidget* widget) const override;

private:
    int chosenJournal() const;

    QGroupBox* Journal;
    std::vector<QRadioButton*> journals_;
    QLineEdit* Period;
    kit::TTamborelMaskEdit* From_date;
    kit::TTamborelMaskEdit* To_date;
};

} // namespace tamdesk::gl
