#pragma once
// Tdw42_frm: the maintenance of salesreps: code, name and the sales figures that invoice posting
// and the month end keep, which the user may type over. A salesrep is deleted even when clients
// still name it; those clients are refused at their next post.
#include "kit/MaintenanceForm.h"

namespace tamdesk::kit {
class TMaintenanceData;
class TTamborelDBEdit;
} // namespace tamdesk::kit

namespace tamdesk::ar {

class Tdw42_frm : public kit::TMaintenanceForm {
public:
    Tdw42_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data);

protected:
    void beforePost() override;
    void search() override;
    void keyDoubleClick() override;

private:
    // The salesrep the list returns, or "" when the user cancelled it.
    std::string pickSalesrep();

    kit::TTamborelDBEdit* salesman_code;
};

} // namespace tamdesk::ar
