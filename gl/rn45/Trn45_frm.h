#pragma once
// Trn45_frm: the general journal posting. It says what the update does and in which period;
// Update shows the entry it starts on, posts the period's entries in one run and ends the module
// with the completion dialog.
#include "kit/ModuleForm.h"

#include <array>

class QGroupBox;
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
    QGroupBox* buildUpdatingBox();
    void showUpdating();
    void Button1Click();
    void exitClick();

    Trn45_dm& dm_;
    QLineEdit* period_;
    QGroupBox* GroupBox1;
    std::array<QLineEdit*, 5> updating_{}; // account, date, reference, debit, credit
    QPushButton* print_;
    QPushButton* update_;
    QPushButton* exit_;
    QPushButton* help_;
};

} // namespace tamdesk::gl
