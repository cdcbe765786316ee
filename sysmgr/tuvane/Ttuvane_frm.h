#pragma once
// Ttuvane_frm: the creation of company 1 of a new installation, before anyone has logged in. The
// user picks the language of the default data and types the company name; Ok makes the company
// whole or not at all, then gives the first user the chosen language.
#include "kit/ModuleForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace tamdesk::sysmgr {

class Ttuvane_frm : public kit::TModuleForm {
public:
    explicit Ttuvane_frm(kit::ModuleInstance& module);

    void applyCaptions() override;

protected:
    void activateModule() override;
    QString helpFileName() const override;

private:
    void fitTexts();
    int chosenLanguage() const;
    void languageChosen();
    void OkClick();
    void setFirstUserLanguage(int language);

    QTabWidget* pages_;
    QComboBox* language_;
    QLineEdit* name_;
    QLabel* memo_;
    QLabel* progressLabel_;
    QProgressBar* progress_;
    QPushButton* ok_;
};

} // namespace tamdesk::sysmgr
