#pragma once
// The form of a territory table, shared by the receivables' and the payables' territories: a code
// and a description on the maintenance template, with no record search. The code is typed only in
// a new territory; leaving it on a code that exists opens that territory for its description.
// Enter, Down and Up move between the two edits whatever the state.
#include "kit/MaintenanceForm.h"

namespace tamdesk::kit {
class TTamborelDBEdit;
} // namespace tamdesk::kit

namespace tamdesk::arap {

// The names a territory table and its form go by.
struct TerritoryTable {
    const char* table;
    const char* formName;
    const char* codeField;
    const char* descriptionField;
    const char* codeEdit;
    const char* descriptionEdit;
};

inline constexpr TerritoryTable clientTerritories{"dwmusk",          "Tdwmusk_frm",     "Dwmusk_code",
                                                  "Dwmusk_desc",     "EditDwmusk_code", "EditDwmusk_desc"};
inline constexpr TerritoryTable supplierTerritories{"kvmusk",          "Tkvmusk_frm",     "Kvmusk_code",
                                                    "Kvmusk_desc",     "EditKvmusk_code", "EditKvmusk_desc"};

class TTerritoryForm : public kit::TMaintenanceForm {
public:
    TTerritoryForm(kit::ModuleInstance& module, kit::TMaintenanceData& data, const TerritoryTable& table);

protected:
    bool FormKeyDown(QKeyEvent* key) override;
};

} // namespace tamdesk::arap
