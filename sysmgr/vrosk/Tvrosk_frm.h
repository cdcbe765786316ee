#pragma once
// Tvrosk_frm: the maintenance of the installation's companies. Browsing and editing a company's
// name, address, telephone, contact and password; posting a new company makes it whole through the
// company-creation engine; deleting one removes its folder and row (never while it is linked).
#include "kit/MaintenanceForm.h"

#include <string>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QGroupBox;

namespace tamdesk::kit {
class TTamborelDBEdit;
}

namespace tamdesk::sysmgr {

class Tvrosk_dm;
class TUpdateForm;
class TCopy_data;

class Tvrosk_frm : public kit::TMaintenanceForm {
    Q_OBJECT
public:
    Tvrosk_frm(kit::ModuleInstance& module, Tvrosk_dm& dm, TUpdateForm& updateForm, TCopy_data& copyForm);

    void applyCaptions() override;

protected:
    void applyNeutralCaptions() override;
    void activateModule() override;
    void keyExitDefaults() override;

private:
    void navigatorVeto(kit::TDBNavigator::Button button, bool& allow);
    void postNewCompany();
    void deleteCurrentCompany();
    void storePassword();
    void searchCompany();
    void exitClick();

    Tvrosk_dm& dm_;
    TUpdateForm& updateForm_;
    TCopy_data& copyForm_;
    QTabWidget* pages_;
    QGroupBox* address_;
    kit::TTamborelDBEdit* code_;
    kit::TTamborelDBEdit* name_;
    std::vector<kit::TTamborelDBEdit*> edits_; // every data edit, the code first
    QLineEdit* password_;
    QPushButton* search_;
    QPushButton* exit_;
    kit::TDBNavigator* navigator_;
    bool neutral_ = false;
};

} // namespace tamdesk::sysmgr
