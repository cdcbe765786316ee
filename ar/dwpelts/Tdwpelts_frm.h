#pragma once
// The clients' terms: a code, a description and a number of due days on the maintenance template,
// with no Edit button and no key rule. The edits stay open: typing in one puts the record shown in
// edit (an empty table starts a new one), and the navigator posts, cancels, inserts and deletes.
// A code that other terms already have is refused in the user's language before it is written.
#include "kit/MaintenanceForm.h"

#include "db/Value.h"

#include <optional>

namespace tamdesk::kit {
class TTamborelDBEdit;
} // namespace tamdesk::kit

namespace tamdesk::arap {

class Tdwpelts_frm : public kit::TMaintenanceForm {
public:
    Tdwpelts_frm(kit::ModuleInstance& module, kit::TMaintenanceData& data);

protected:
    // The first terms open for editing, when there are any; the focus on the code.
    void activationDone() override;
    void DBNavigator1Click(kit::TDBNavigator::Button button) override;
    // Enter, Down and Up move between the edits; no other key is the form's.
    bool FormKeyDown(QKeyEvent* key) override;
    void beforePost() override;

private:
    kit::TTamborelDBEdit* code_ = nullptr;
    std::optional<db::Value> codeBeforeEdit_; // none while new terms are inserted
};

} // namespace tamdesk::arap
