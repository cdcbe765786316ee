#include "Trn48_frm.h"

#include "TrialBalance.h"

#include "outside/common/ReportLookups.h"
#include "kit/ModuleInstance.h"
#include "ui/Dialogs.h"
#include "ui/SilentAbort.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tamdesk::gl {

Trn48_frm::Trn48_frm(kit::ModuleInstance& module) :
    TReportModuleForm(module, "Trn48_frm", {.helpContext = 108, .caption = {"Trial balance", "Balance de vérification"}, .controlRecord = true})
{
    From_account = outside::addAccountField(*this, "From_account", {"From account", "De compte"}, "Search_btn1");
    To_Account = outside::addAccountField(*this, "To_Account", {"To account", "À compte"}, "Search_btn2");
    Period = addField("Period", {"For which period", "Pour quelle période"}, 2);
    Zero_accounts = new QCheckBox;
    Zero_accounts->setObjectName("Zero_accounts");
    caption(Zero_accounts, {"Print zero balance accounts", "Imprimer les comptes à zéro"});
    selection()->addWidget(Zero_accounts, nextRow(), 1);
    // Exit and Help may be reached with any period in the field.
    for (const char* name : {"Exit_btn", "Help_btn"})
        findChild<QPushButton*>(name)->setProperty("tag", 13);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == Period && now && now->window() == this)
            PeriodExit(now);
    });
}

void Trn48_frm::fillSelection()
{
    Period->setText(controlText("Ctrl_gl_period"));
}

void Trn48_frm::PeriodExit(QWidget* next)
{
    if (next->property("tag").toInt() == 13)
        return;
    const auto typed = trialBalancePeriod(Period->text());
    if (typed.period)
        return;
    ui::showMessage(typed.refusal);
    Period->setFocus();
}

std::unique_ptr<reportform::ReportDocument> Trn48_frm::buildReport()
{
    // A click that took the focus from a refused period finds it back in the field: the refusal
    // has been shown, nothing prints. A period left towards Exit or Help prints as it stands.
    if (focusWidget() == Period && !trialBalancePeriod(Period->text()).period)
        throw ui::SilentAbort();
    return buildTrialBalance(database(),
                             {From_account->text(), To_Account->text(), Period->text(), Zero_accounts->isChecked()},
                             heading());
}

} // namespace tamdesk::gl
