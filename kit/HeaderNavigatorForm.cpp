#include "kit/HeaderNavigatorForm.h"

#include "db/Dataset.h"
#include "ui/Guard.h"

#include <QEvent>
#include <QTabWidget>

namespace tamdesk::kit {

THeaderNavigatorForm::THeaderNavigatorForm(ModuleInstance& module, HeaderLinesData data)
    : TMaintenanceForm(module), entry_(*this, data), header_(*data.header)
{
}

void THeaderNavigatorForm::activateModule()
{
    entry_.open();
}

void THeaderNavigatorForm::activationDone()
{
    TMaintenanceForm::activationDone();
    entry_.setEntryEnabled(false);
    navigator()->setFocus(); // the entry's controls closed may have moved it
}

void THeaderNavigatorForm::DBNavigator1Click(TDBNavigator::Button button)
{
    // The page first: a control of a hidden page would not take the focus the template gives it.
    if (auto* pages = findChild<QTabWidget*>("PageControl1"))
        pages->setCurrentIndex(0);
    TMaintenanceForm::DBNavigator1Click(button);
    const bool open = header_.isEditing();
    entry_.setEntryEnabled(open);
    if (open)
        entryOpened(button);
    else
        navigator()->setFocus();
}

bool THeaderNavigatorForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && header_.isEditing())
        ui::guarded([&] { entryFocusIn(watched); });
    return TMaintenanceForm::eventFilter(watched, event);
}

} // namespace tamdesk::kit
