#pragma once
// Tplenik_frm: the maintenance of the launcher's Tools menu, one row of apps.DB in the data root per
// entry, in stored order: titles and about texts in both languages, the program, whether it is a
// module library, its folder and its security code. The launcher reads the table at login, so
// changes show at the next one.
#include "kit/MaintenanceForm.h"

#include <vector>

class QCheckBox;

namespace tamdesk::kit {
class TMaintenanceData;
class TTamborelDBEdit;
} // namespace tamdesk::kit

namespace tamdesk::sysmgr {

class TForm2;

class Tplenik_frm : public kit::TMaintenanceForm {
public:
    Tplenik_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data, TForm2& chooser);

protected:
    void beforePost() override;

private:
    void programNameTrial(const QStringList& ownerComponents);
    void programLeft();
    void showType();
    void typeClicked(bool checked);
    void browse();

    TForm2& chooser_;
    std::vector<kit::TTamborelDBEdit*> edits_;
    kit::TTamborelDBEdit* program_;
    kit::TTamborelDBEdit* directory_;
    QCheckBox* type_;
};

} // namespace tamdesk::sysmgr
