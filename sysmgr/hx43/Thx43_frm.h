#pragma once
// Thx43_frm: the maintenance of users: code, name, password (entered masked, kept as a hash),
// startup company, language, printer, whether the user may add and edit from the search functions,
// and the rights to each menu option as one check list per area.
#include "RightsLists.h"

#include "kit/MaintenanceForm.h"

#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

namespace tamdesk::kit {
class TTamborelDBEdit;
}

namespace tamdesk::sysmgr {

class Thx43_dm;

class Thx43_frm : public kit::TMaintenanceForm {
    Q_OBJECT
public:
    Thx43_frm(kit::ModuleInstance& module, Thx43_dm& dm);

    void applyCaptions() override;

protected:
    void activateModule() override;
    void DBNavigator1Click(kit::TDBNavigator::Button button) override;
    void keyExitDefaults() override;

private:
    void navigatorVeto(kit::TDBNavigator::Button button, bool& allow);
    void beforePost();
    void checkDelete();
    void newUserDefaults();
    void showRecord();
    void showRights();
    void checkAll();
    void storeList(int menu);
    void showArea(int menu);
    void passwordLeft();
    bool passwordTaken();
    void fillLists();
    void searchUser();
    void searchCompany();
    void exitClick();

    Thx43_dm& dm_;
    QTabWidget* pages_;
    kit::TTamborelDBEdit* code_;
    kit::TTamborelDBEdit* name_;
    QLineEdit* password_;
    kit::TTamborelDBEdit* company_;
    QComboBox* language_;
    QComboBox* printer_;
    QComboBox* detail_;
    QPushButton* search_;
    QPushButton* companySearch_;
    QGroupBox* security_;
    std::vector<QPushButton*> areaButtons_;
    std::vector<QListWidget*> lists_;
    std::vector<RightsList> rights_;
    kit::TDBNavigator* navigator_;
    QPushButton* exit_;
    bool printerChosen_ = false;
    bool neutral_ = false;
};

} // namespace tamdesk::sysmgr
