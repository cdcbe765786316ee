#pragma once
// Thx43_frm: the maintenance of users (user.db in the data root, listed by code): code, name,
// password (entered masked, kept as a hash), startup company, language, printer, whether the user
// may add and edit from the search functions, and the rights to each menu option as one check list
// per area.
#include "RightsLists.h"

#include "kit/MaintenanceForm.h"
#include "kit/UserSecurityManager.h"

#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace tamdesk::kit {
class TMaintenanceData;
class TTamborelDBEdit;
} // namespace tamdesk::kit

namespace tamdesk::sysmgr {

class Thx43_frm : public kit::TMaintenanceForm {
public:
    Thx43_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data);

    void applyCaptions() override;

protected:
    void activateModule() override;
    void DBNavigator1Click(kit::TDBNavigator::Button button) override;
    void keyExitDefaults() override;
    void beforePost() override;
    void checkDelete() override;
    void search() override;

private:
    void navigatorVeto(kit::TDBNavigator::Button button, bool& allow);
    void refuseLastMaintainer(const std::string& code);
    void newUserDefaults();
    void showRecord();
    void showRights();
    void checkAll();
    void storeList(int menu);
    void showArea(int menu);
    bool passwordTaken() const;
    void refuseTakenPassword();
    void fillLists();
    void searchCompany();

    kit::TUserSecurityManager rightsManager_;
    QTabWidget* pages_;
    kit::TTamborelDBEdit* code_;
    kit::TTamborelDBEdit* name_;
    QLineEdit* password_;
    kit::TTamborelDBEdit* company_;
    QComboBox* language_;
    QComboBox* printer_;
    QComboBox* detail_;
    std::vector<QPushButton*> areaButtons_;
    std::vector<QListWidget*> lists_;
    std::vector<RightsList> rights_;
    bool printerChosen_ = false;
    bool neutral_ = false;
};

} // namespace tamdesk::sysmgr
