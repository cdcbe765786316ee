#pragma once
// Twy_frm: hands the period's ledger balances to the outside cash-flow program as three text files
// in the program's folder, then starts the program there; or starts it without writing the files.
#include "kit/ModuleForm.h"

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tamdesk::gl {

class Twy_dm;

class Twy_frm : public kit::TModuleForm {
public:
    Twy_frm(kit::ModuleInstance& module, Twy_dm& dm);

protected:
    void activateModule() override;
    void activationDone() override;

private:
    // The folder typed, or a message and nothing when it is empty.
    std::optional<QString> programFolder();
    QString programName() const;
    // The period's message, and the focus back in the field.
    void refusePeriod();
    // Remembers the folder, starts the program there and closes; a program that cannot start is told.
    void startProgram(const QString& folder);

    void Edit1Exit();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Exit_btnClick();

    Twy_dm& dm_;
    QTabWidget* PageControl1;
    QPlainTextEdit* Memo1;
    QGroupBox* RadioGroup1;
    QRadioButton* edition1_;
    QRadioButton* edition2_;
    QLabel* Label3;
    QLineEdit* Edit2;
    QPushButton* Button3;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;
    QLabel* Label2;
    QProgressBar* ProgressBar1;
    QPushButton* Exit_btn;
    QPushButton* Printfrm_Btn;
    bool periodRefused_ = false; // the period as it stands was refused when the field was left
};

} // namespace tamdesk::gl
