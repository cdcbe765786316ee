#pragma once
// Tdw41_frm: the maintenance of clients: address and contacts, the salesrep, territory and terms
// a client is checked against, its price list, taxes and figures, its bank, shipping and comments.
// A client that still has transaction rows cannot be deleted.
#include "TAccountFileForm.h"

#include "ClientRules.h"
#include "PriceLists.h"

#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace tamdesk::kit {
class TTamborelDBEdit;
}

namespace tamdesk::ar {

class Tdw41_frm : public arap::TAccountFileForm {
public:
    Tdw41_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data);

protected:
    void activateModule() override;
    void DBNavigator1Click(kit::TDBNavigator::Button button) override;
    void beforePost() override;
    void checkDelete() override;
    void search() override;
    void keyDoubleClick() override;
    void keyExitDefaults() override;
    void existingRecordShown() override;

private:
    void buildGeneralPage(QWidget* page);
    void buildControlPage(QWidget* page);
    void buildCommentsPage(QWidget* page);

    // The ship-via text and the price list of the current client, unless the user changed them.
    void showRecordExtras();
    void fillPriceLists();

    // Whether leaving `edit` is checked: a record is open and the focus goes to no list button.
    bool checksLeaving(const QWidget* edit) const;
    // Puts the focus back on `edit` once the move away is over, then tells why.
    void refuseLeaving(QWidget* edit, arap::ClientMessage id);
    // Checks on leaving the salesrep, territory and terms edits.
    void salesrepExit();
    void territoryExit();
    void termsExit();

    void salesmenListClick();
    void territoriesListClick();
    void termsListClick();

    QTabWidget* pages_;
    kit::TTamborelDBEdit* Edit_account;
    kit::TTamborelDBEdit* Edit_salesrep;
    kit::TTamborelDBEdit* Edit_terr;
    kit::TTamborelDBEdit* Edit_terms;
    QLabel* nsfLabel_;
    QCheckBox* CheckBox_tax_fed;
    QCheckBox* CheckBox_tax_pro;
    QComboBox* ComboBox_price_list;
    QLineEdit* Edit_ship_via;
    std::vector<arap::PriceList> priceLists_;
    bool extrasChanged_ = false; // the user changed the ship via or the price list of the open record
};

} // namespace tamdesk::ar
