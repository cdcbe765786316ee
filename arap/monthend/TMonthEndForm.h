#pragma once
// The end of month form of a ledger (receivables, payables, invoicing): the cut-off date, what the
// run does (or that the year has reached its end) and the button that runs it. A completed run ends
// the module with the completion dialog; a cut-off date that is not a date, or a run that changed
// nothing, is told and the form stays open.
#include "kit/ModuleForm.h"
#include "l10n/Text.h"

#include "core/DateTime.h"
#include "db/Database.h"

#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace tamdesk::kit {
class TTamborelMaskEdit;
}

namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::arap {

// What a module's form and data module are called, its help, texts and run.
struct MonthEndSetup {
    const char* formName;
    const char* dataModuleName;
    int helpContext;
    l10n::Text dateLabel;
    std::vector<l10n::Text> explanation; // one text a line
    // The control record's field of the ledger's period, read when the form opens.
    const char* periodField;
    // Whether the last period brings the end-of-year notice in place of the explanation.
    bool endOfYearNotice;
    // The run up to the typed date, handed the period the form read: what the user is told when
    // it changed nothing, or an empty text when it is done.
    std::function<QString(db::Database& company, db::Date date, int shownPeriod, kitcore::LockWait& wait)> run;
};

const MonthEndSetup& clientMonthEnd();
const MonthEndSetup& supplierMonthEnd();

// The company's database the form works on, owned by the module.
class TMonthEnd_dm : public QObject {
public:
    TMonthEnd_dm(db::Owner& owner, const MonthEndSetup& setup);
    db::Database Database1;
};

class TMonthEndForm : public kit::TModuleForm {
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
    int shownPeriod_ = 0;
    kit::TTamborelMaskEdit* cutOff_;
    QLabel* memo_;
    QPushButton* print_;
    QPushButton* proceed_;
    QPushButton* exit_;
    QPushButton* help_;
};

} // namespace tamdesk::arap
