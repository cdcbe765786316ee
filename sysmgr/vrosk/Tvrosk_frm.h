#pragma once
// Tvrosk_frm: the maintenance of the installation's companies (comp.DB in the data root). Browsing
// and editing a company's name, address, telephone, contact and password; posting a new company
// makes it whole through the company-creation engine; deleting one removes its folder and row
// (never while it is linked).
#include "kit/MaintenanceForm.h"

#include <vector>

class QLineEdit;

namespace tamdesk::kit {
class TMaintenanceData;
class TTamborelDBEdit;
} // namespace tamdesk::kit

namespace tamdesk::sysmgr {

class TUpdateForm;
class TCopy_data;

class Tvrosk_frm : public kit::TMaintenanceForm {
public:
    Tvrosk_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data, TUpdateForm& updateForm,
               TCopy_data& copyForm);

protected:
    void applyNeutralCaptions() override;
    void keyExitDefaults() override;
    void beforePost() override;
    void search() override;

private:
    void navigatorVeto(kit::TDBNavigator::Button button, bool& allow);
    void postNewCompany();
    void deleteCurrentCompany();

    TUpdateForm& updateForm_;
    TCopy_data& copyForm_;
    kit::TTamborelDBEdit* code_;
    std::vector<kit::TTamborelDBEdit*> edits_; // every data edit, the code first
    QLineEdit* password_;
};

} // namespace tamdesk::sysmgr
