#pragma once
// Trn45_frm: the general journal posting. It says what the update does and in which period;
// Update posts the period's entries in one run and ends the module with the completion dialog.
#include "kit/ModuleForm.h"

class QLineEdit;
class QPushButton;

namespace tamdesk::gl {

class Trn45_dm;

class Trn45_frm : public kit::TModuleForm {
public:
    Trn45_frm(kit::ModuleInstance& module, Trn45_dm& dm);

protected:
    void activateModule() override;

private:
    void Button1Click();
    void exitClick();

    Trn45_dm& dm_;
    QLineEdit* period_;
    QPushButton* print_;
    QPushButton* update_;
    QPushButton* exit_;
    QPushButton* help_;
};

} // namespace tamdesk::gl
