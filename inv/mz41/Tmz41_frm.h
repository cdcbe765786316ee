#pragma once
// Tmz41_frm: the maintenance of products: a line and an item code, two descriptions, a unit, a
// supplier, a sales account, a price per price list and the two tax flags.
#include "kit/MaintenanceForm.h"

#include <QString>

#include <array>
#include <cstdint>

class QPushButton;

namespace tamdesk::kit {
class TDBCheckBox;
class TTamborelDBEdit;
} // namespace tamdesk::kit

namespace tamdesk::inv {

class Tmz41_frm : public kit::TMaintenanceForm {
public:
    Tmz41_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data);

protected:
    void activateModule() override;
    void beforePost() override;
    void search() override;
    void keyExitDefaults() override;

private:
    // Entering the item code: back to an empty line code. The line code is padded when the key is
    // left (padding it here would fill its edit, which then moves the focus on by itself).
    void itemCodeEnter();
    // The line code as it is stored and looked up: three characters, blanks added.
    void padLineCode();
    // Leaving the account for anything but its list: an account not in the chart is told, plainly,
    // once the focus is back in the account.
    void accountExit();
    bool accountInChart(std::int64_t account);
    void suppliersClick();
    void accountsClick();

    kit::TTamborelDBEdit* Line_code = nullptr;
    kit::TTamborelDBEdit* Item_code = nullptr;
    kit::TTamborelDBEdit* Edit_sup1 = nullptr;
    kit::TTamborelDBEdit* Edit_sales_accnt = nullptr;
    QPushButton* Accounts_btn = nullptr;
    kit::TTamborelDBEdit* priceEdits_[5]{};
    kit::TDBCheckBox* CheckBox_tax1 = nullptr;
    kit::TDBCheckBox* CheckBox_tax2 = nullptr;
    std::array<QString, 5> priceListNames_; // the control record's, read at the first activation
};

} // namespace tamdesk::inv
