#pragma once
// The purge of the invoice history: the date up to which history documents go, today's date each
// time the field is entered and in place of a text that is not a date when it is left, and the
// button that purges and ends the module with the completion dialog. A press of the button whose
// way out of the field put today's date in place of the text purges nothing: the user sees the
// date first and presses again.
#include "kit/ModuleForm.h"

#include "db/Database.h"

class QLabel;
class QPushButton;

namespace tamdesk::kit {
class TTamborelMaskEdit;
}

namespace tamdesk::inv {

class Tmz50_dm : public QObject {
public:
    explicit Tmz50_dm(db::Owner& owner);
    db::Database Database1;
};

class Tmz50_frm : public kit::TModuleForm {
public:
    Tmz50_frm(kit::ModuleInstance& module, Tmz50_dm& dm);

protected:
    void activateModule() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showToday();
    void TamborelMaskEdit1Exit();
    void Button1Click();
    void exitClick();

    Tmz50_dm& dm_;
    QLabel* memo_;
    kit::TTamborelMaskEdit* date_;
    QPushButton* proceed_;
    QPushButton* exit_;
    QPushButton* help_;
    QPushButton* print_;
    bool replacedJustNow_ = false; // the date was replaced by today in the event being handled
    bool pressSawReplacement_ = false; // the press of the button was what replaced it
};

} // namespace tamdesk::inv
