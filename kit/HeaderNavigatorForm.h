#pragma once
// THeaderNavigatorForm: the maintenance template of a header-and-lines form whose header is edited
// through the navigator "DBNavigator1" (a journal entry, a cheque). The form follows the navigator:
// the data opens at the first activation, the entry's controls open only while the header does,
// every click of the navigator shows the first page, and the navigator keeps the focus while no
// entry is open. The module adds what is its own: where the focus goes when an entry opens, and
// what a control does when it takes the focus in an open entry.
#include "kit/HeaderLinesForm.h"
#include "kit/MaintenanceForm.h"

namespace tamdesk::kit {

class THeaderNavigatorForm : public TMaintenanceForm {
protected:
    THeaderNavigatorForm(ModuleInstance& module, HeaderLinesData data);

    void activateModule() override;
    void activationDone() override;
    void DBNavigator1Click(TDBNavigator::Button button) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The header opened by `button` (Insert or Edit), after the template set its controls.
    virtual void entryOpened(TDBNavigator::Button) {}
    // `watched` took the focus while the header is open.
    virtual void entryFocusIn(QObject*) {}

    HeaderLines& entry() { return entry_; }

private:
    HeaderLines entry_;
    db::Dataset& header_;
};

} // namespace tamdesk::kit
