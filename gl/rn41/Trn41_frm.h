#pragma once
// Trn41_frm: the maintenance of the chart of accounts: number, description and type of each
// account, and its budget and last-year columns. The current columns change only by posting.
// An account still used by the books cannot be deleted.
#include "kit/MaintenanceForm.h"

#include <QString>

class QTabWidget;
class QWidget;

namespace tamdesk::kit {
class TDBComboBox;
class TMaintenanceData;
class TTamborelDBEdit;
} // namespace tamdesk::kit

namespace tamdesk::gl {

class Trn41_frm : public kit::TMaintenanceForm {
public:
    Trn41_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data);

    void applyCaptions() override;

protected:
    void DBNavigator1Click(kit::TDBNavigator::Button button) override;
    void beforePost() override;
    void checkDelete() override;
    void search() override;

private:
    void buildGeneralPage(QWidget* page);
    void buildBudgetPage(QWidget* page);
    void fillTypeList();
    // A new account: the first type word and 0 in every amount column.
    void newAccountDefaults();

    QTabWidget* pages_;
    kit::TTamborelDBEdit* Edit_account;
    kit::TTamborelDBEdit* Edit_desc;
    kit::TDBComboBox* DBComboBox1;
    // The number as the user typed it: the field keeps only its value ("0123" reads 123).
    QString typedAccount_;
};

} // namespace tamdesk::gl
