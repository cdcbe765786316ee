#pragma once
// Trn41_frm: the maintenance of the chart of accounts: number, description and type of each
// account, and its budget and last-year columns. The current columns change only by posting.
// An account still used by the books cannot be deleted.
#include "kit/MaintenanceForm.h"

#include <QString>

#include <vector>

class QGroupBox;
class QPushButton;
class QTabWidget;

namespace tamdesk::kit {
class TDBComboBox;
class TTamborelDBEdit;
} // namespace tamdesk::kit

namespace tamdesk::gl {

class Trn41_dm;

class Trn41_frm : public kit::TMaintenanceForm {
    Q_OBJECT
public:
    Trn41_frm(kit::ModuleInstance& module, Trn41_dm& dm);

    void applyCaptions() override;

protected:
    void activateModule() override;
    void DBNavigator1Click(kit::TDBNavigator::Button button) override;

private:
    QWidget* buildGeneralPage();
    QWidget* buildBudgetPage();
    QGroupBox* buildColumnGroup(const char* name, const char* fieldPrefix);
    void fillTypeList();
    void beforePost();
    void checkDelete();
    void Search_btnClick();
    void Exit_btnClick();

    Trn41_dm& dm_;
    QTabWidget* pages_;
    kit::TTamborelDBEdit* Edit_account;
    QPushButton* Search_btn;
    kit::TTamborelDBEdit* Edit_desc;
    kit::TDBComboBox* DBComboBox1;
    QGroupBox* budgetGroup_;
    QGroupBox* lastYearGroup_;
    kit::TDBNavigator* DBNavigator1;
    QPushButton* print_;
    QPushButton* quickLink_;
    QPushButton* Exit_btn;
    // The number as the user typed it: the field keeps only its value ("0123" reads 123).
    QString typedAccount_;
};

} // namespace tamdesk::gl
