#pragma once
// The end of month form of a subledger: the cut-off date, what the run does (or that the year has
// reached its end) and the button that runs it. A completed run ends the module with the
// completion dialog; a cut-off date that is not a date refuses the run and the form stays open.
#include "kit/ModuleForm.h"
#include "l10n/Text.h"

#include "db/Database.h"

#include <vector>

class QLabel;
class QPushButton;

namespace tamdesk::kit {
class TTamborelMaskEdit;
}

namespace tamdesk::subledger {
enum class Side;
}

namespace tamdesk::arap {

// What a module's form and data module are called, its side, help and explanation.
struct MonthEndSetup {
    const char* formName;
    const char* dataModuleName;
    subledger::Side side;
    int helpContext;
    std::vector<l10n::Text> explanation; // one text a line
};

const MonthEndSetup& clientMonthEnd();
const MonthEndSetup& supplierMonthEnd();

// The company's database the form works on, owned by the module.
class TMonthEnd_dm : public QObject {
    Q_OBJECT
public:
    TMonthEnd_dm(db::Owner& owner, const MonthEndSetup& setup);
    db::Database Database1;
};

class TMonthEndForm : public kit::TModuleForm {
    Q_OBJECT
public:
    TMonthEndForm(kit::ModuleInstance& module, TMonthEnd_dm& dm, const MonthEndSetup& setup);

protected:
    void activateModule() override;

private:
    void cutOffExit();
    void Button1Click();
    void exitClick();

    TMonthEnd_dm& dm_;
    const MonthEndSetup& setup_;
    bool endOfYear_ = false;
    kit::TTamborelMaskEdit* cutOff_;
    QLabel* memo_;
    QPushButton* print_;
    QPushButton* proceed_;
    QPushButton* exit_;
    QPushButton* help_;
};

} // namespace tamdesk::arap
