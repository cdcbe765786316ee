#pragma once
// Tkv50_frm: printing and updating the list of cheques. Print numbers every cheque from the first
// number typed, prints them on the company's cheque form and, once the user confirms the print,
// posts them; the module then ends, whether they were posted or not. The list is held against
// other workstations from numbering to the end of the run. Nothing is printed from a first number
// that another run has used or the books hold as issued, nor for an invoice no longer owed what
// the list pays on it.
#include "kit/ModuleForm.h"

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tamdesk::ap {

class TUpdate_dlg;
class Tkv50_dm;

class Tkv50_frm : public kit::TModuleForm {
public:
    Tkv50_frm(kit::ModuleInstance& module, Tkv50_dm& dm, TUpdate_dlg& updateDialog);

protected:
    void activateModule() override;
    void applyNeutralCaptions() override;

private:
    void Button1Click();
    // The run from numbering on; false when it stopped before printing and the module stays open.
    bool printAndUpdate(const std::string& firstNumber);
    // Prints the numbered list; true when the pages went out.
    bool printCheques();
    void update_data_records();
    void Exit_btnClick();

    Tkv50_dm& dm_;
    TUpdate_dlg& updateDialog_;
    // The first number the form proposed, as the control record held it: a run started from it
    // finds out whether another run has used it since.
    std::int64_t offeredNumber_ = 0;
    QLabel* Cheque_number_label;
    QLineEdit* Cheque_number;
    QCheckBox* PrintDialog;
    QPushButton* Button1;
    QPushButton* Printfrm_Btn;
    QPushButton* Exit_btn;
    QPushButton* Help_btn;
};

} // namespace tamdesk::ap
