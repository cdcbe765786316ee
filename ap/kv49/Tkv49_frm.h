#pragma once
// Tkv49_frm: editing of the cheques to issue: the cheque's payee and the invoices it pays on the
// General page, its ten-line accounting distribution on the second, saved and deleted with its
// lines in one transaction each.
#include "kit/HeaderNavigatorForm.h"

#include "cheques/ChequeMessages.h"

#include <array>

class QLabel;
class QPushButton;
class QTabWidget;

namespace tamdesk::kit {
class TTamborelDBEdit;
class TTamborelDBGrid;
} // namespace tamdesk::kit

namespace tamdesk::ap {

class Tkv49_dm;

class Tkv49_frm : public kit::THeaderNavigatorForm {
public:
    Tkv49_frm(kit::ModuleInstance& module, Tkv49_dm& dm);

protected:
    void activationDone() override;
    void DBNavigator1Click(kit::TDBNavigator::Button button) override;
    void entryOpened(kit::TDBNavigator::Button button) override;
    void entryFocusIn(QObject* watched) override;
    bool FormKeyDown(QKeyEvent* key) override;

private:
    QWidget* buildGeneral();
    QWidget* buildDistribution();
    void saveCheque();
    void deleteCheque();
    void beforeLinePost();
    void supplierExit();
    void accountExit(int row);
    void chooseSupplier(bool payee);
    void chooseAccount(int row);
    void openPicker();
    void PageControl1Change();
    void toLineCell(int row, const char* field);
    void payablesAmountFollowsSupplier();
    void tell(cheques::ChequeMessage message, QWidget* focus);

    Tkv49_dm& dm_;
    QTabWidget* PageControl1;
    kit::TTamborelDBEdit* supplier_;
    std::string supplierOnEntry_; // the supplier code as it was when its edit was entered
    kit::TTamborelDBEdit* date_;
    kit::TTamborelDBEdit* amount_;
    kit::TTamborelDBEdit* name_;
    QLabel* words_;
    QPushButton* supplierButton_;
    QPushButton* payeeButton_;
    kit::TTamborelDBGrid* DBGrid1;
    kit::TDBNavigator* lines_ = nullptr; // "+" and "-" under the grid
    std::array<kit::TTamborelDBEdit*, 10> accountEdits_{};
    std::array<kit::TTamborelDBEdit*, 10> amountEdits_{};
    std::array<QPushButton*, 10> accountButtons_{};
    kit::LinesBar bar_;
};

} // namespace tamdesk::ap
