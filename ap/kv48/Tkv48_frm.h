#pragma once
// Tkv48_frm: the list of cheques to be issued: builds a new list when asked, then prints, previews
// or exports the cheque edit report of the list as it stands.
#include "reportform/ReportModuleForm.h"

class QCheckBox;
class QLineEdit;

namespace tamdesk::kit {
class TTamborelMaskEdit;
}

namespace tamdesk::ap {

class Tkv48_frm : public reportform::TReportModuleForm {
public:
    explicit Tkv48_frm(kit::ModuleInstance& module);

protected:
    std::unique_ptr<reportform::ReportDocument> buildReport() override;
    void activateModule() override;
    void fillSelection() override;

private:
    void Create_New_ListClick();
    // The date a box holds; a refusal and the focus back in the box when it holds none.
    db::Date typedDate(kit::TTamborelMaskEdit* box);
    bool neutralWording() const;

    QCheckBox* Create_New_List;
    kit::TTamborelMaskEdit* next_report_date;
    kit::TTamborelMaskEdit* Due_before;
    QLineEdit* FromSupplier;
    QLineEdit* Tosupplier;
};

} // namespace tamdesk::ap
