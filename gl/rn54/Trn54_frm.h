#pragma once
// Trn54_frm: the general ledger's year end. It says whether the year may close; Proceed closes it
// in one run and ends the module with the completion dialog.
#include "kit/ModuleForm.h"

class QLabel;
class QPushButton;

namespace tamdesk::gl {

class TError_dialog;
class Trn54_dm;

class Trn54_frm : public kit::TModuleForm {
public:
    Trn54_frm(kit::ModuleInstance& module, Trn54_dm& dm, TError_dialog& errorDialog);

protected:
    void activateModule() override;

private:
    void showState(bool mayRun);
    void Button1Click();
    void Exit_btnClick();

    Trn54_dm& dm_;
    TError_dialog& errorDialog_;
    QLabel* memo1_;
    QLabel* memo2_;
    QPushButton* proceed_;
    QPushButton* print_;
    QPushButton* exit_;
    QPushButton* help_;
};

} // namespace tamdesk::gl
