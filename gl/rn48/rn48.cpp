// rn48: the module library of the trial balance: an account range, the period and whether accounts
// at zero print. Leaving the period towards anything but Exit or Help refuses a period outside 0 to 13.
#include "TrialBalance.h"

#include "kit/FieldRefusal.h"
#include "outside/common/ReportLookups.h"
#include "reportform/ReportModule.h"

#include "ui/SilentAbort.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace tamdesk;

TAMDESK_REPORT_MODULE("rn48", "Trn48_frm",
                      {.helpContext = 108, .caption = {"Trial balance", "Balance de vérification"}, .controlRecord = true})
{
    QLineEdit* from = outside::addAccountField(form, "From_account", {"From account", "De compte"}, "Search_btn1");
    QLineEdit* to = outside::addAccountField(form, "To_Account", {"To account", "À compte"}, "Search_btn2");
    QLineEdit* period = form.addField("Period", {"For which period", "Pour quelle période"}, 2);
    QCheckBox* zeroAccounts = form.addCheckBox("Zero_accounts", {"Print zero balance accounts", "Imprimer les comptes à zéro"});
    // Exit and Help may be reached with any period in the field.
    for (const char* name : {"Exit_btn", "Help_btn"})
        form.findChild<QPushButton*>(name)->setProperty("tag", 13);
    QObject::connect(qApp, &QApplication::focusChanged, &form, [&form, period](QWidget* old, QWidget* now) {
        if (old != period || !now || now->window() != &form || now->property("tag").toInt() == 13)
            return;
        const auto typed = gl::trialBalancePeriod(period->text());
        if (typed.period)
            return;
        kit::refuseOnLeave(period, typed.refusal);
    });
    form.setFill([&form, period] { period->setText(form.controlText("Ctrl_gl_period")); });
    return [=, &form] {
        // A click that took the focus from a refused period finds it back in the field, or on its way
        // back: the refusal is told, nothing prints. A period left towards Exit or Help prints as it
        // stands.
        if ((form.focusWidget() == period || kit::focusReturningPast(nullptr))
            && !gl::trialBalancePeriod(period->text()).period)
            throw ui::SilentAbort();
        return gl::buildTrialBalance(form.database(), {from->text(), to->text(), period->text(), zeroAccounts->isChecked()},
                                     form.heading());
    };
}
