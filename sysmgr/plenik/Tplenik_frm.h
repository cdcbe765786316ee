#pragma once
// Tplenik_frm: the maintenance of the launcher's Tools menu, one row of apps.DB per entry: titles
// and about texts in both languages, the program, whether it is a module library, its folder and
// its security code. The launcher reads the table at login, so changes show at the next one.
#include "kit/MaintenanceForm.h"

#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace tamdesk::kit {
class TTamborelDBEdit;
}

namespace tamdesk::sysmgr {

class Tplenik_dm;
class TForm2;

class Tplenik_frm : public kit::TMaintenanceForm {
    Q_OBJECT
public:
    Tplenik_frm(kit::ModuleInstance& module, Tplenik_dm& dm, TForm2& chooser);

    void applyCaptions() override;

protected:
    void activateModule() override;

private:
    bool programNameTrial(const QStringList& ownerComponents);
    void beforePost();
    void programLeft();
    void showType();
    void typeClicked(bool checked);
    void browse();
    void exitClick();

    Tplenik_dm& dm_;
    TForm2& chooser_;
    QTabWidget* pages_;
    std::vector<kit::TTamborelDBEdit*> edits_;
    kit::TTamborelDBEdit* title_;
    kit::TTamborelDBEdit* program_;
    kit::TTamborelDBEdit* directory_;
    QCheckBox* type_;
    QPushButton* browse_;
    QLabel* changesNote_;
    QLabel* programNote_;
    kit::TDBNavigator* navigator_;
    QPushButton* exit_;
};

} // namespace tamdesk::sysmgr
