#pragma once
// Tkv41_frm: the maintenance of suppliers: address and contacts, territory, purchase figures and
// comments. Nothing is checked while typing or before a supplier is written; a supplier that still
// has transaction rows cannot be deleted.
#include "TAccountFileForm.h"

class QTabWidget;

namespace tamdesk::kit {
class TTamborelDBEdit;
}

namespace tamdesk::ap {

class Tkv41_frm : public arap::TAccountFileForm {
public:
    Tkv41_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data);

protected:
    void DBNavigator1Click(kit::TDBNavigator::Button button) override;
    void beforePost() override;
    void checkDelete() override;
    void search() override;
    // The supplier file has no list on a double click of the code.
    void keyDoubleClick() override {}
    QString helpFileName() const override;

private:
    void buildGeneralPage(QWidget* page);
    void buildControlPage(QWidget* page);
    void territoriesListClick();

    QTabWidget* pages_;
    kit::TTamborelDBEdit* DBEdit1;
};

} // namespace tamdesk::ap
