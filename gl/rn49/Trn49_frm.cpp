/*
 * Selection form of the general ledger report. It takes an account range and a period, and
 * defaults the period from the ctrl record when the module activates. Before passing the open
 * company database to buildGeneralLedger, it checks the selection.
 */
#include "Trn49_frm.h"

#include "GeneralLedger.h"
#include "Trn49_dm.h"

#include "outside/common/ReportLookups.h"
#include "kit/ModuleInstance.h"
#include "ui/Dialogs.h"
#include "ui/SilentAbort.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace tamdesk::gl {

Trn49_frm::Trn49_frm(kit::ModuleInstance& module, Trn49_dm& dm) :
    TReportModuleForm(module, "Trn49_frm", {109, {"General Ledger", "Grand livre"}}), dm_(dm)
{
    From_account = outside::addAccountField(*this, "From_account", {"From account", "De compte"}, "Search_btn1");
    To_Account = outside::addAccountField(*this, "To_Account", {"To account", "À compte"}, "Search_btn2");
    Period = addField("Period", {"For which period", "Pour quelle période"}, 2);
    auto* note = new QLabel;
    note->setObjectName("Label_AllPeriods");
    caption(note, {"Enter 14 for all periods", "Entrez 14 pour toutes les périodes"});
    selection()->addWidget(note, nextRow(), 1);
}

void Trn49_frm::activateModule()
{
    dm_.open(module().companyFolder());
    // The default comes from Ctrl_gl_period of the ctrl record that dm_.open positions.
    Period->setText(QString::number(dm_.Table1.field("Ctrl_gl_period").asInteger()));
    From_account->setFocus();
}

std::unique_ptr<reportform::ReportDocument> Trn49_frm::buildReport()
{
    const GeneralLedgerSelection selection{From_account->text(), To_Account->text(), Period->text()};
    if (const auto refusal = generalLedgerRefusal(selection)) {
        ui::showMessage(*refusal);
        // After the message, throwing SilentAbort ends the build without returning a report.
        throw ui::SilentAbort();
    }
    return buildGeneralLedger(dm_.Database1, selection, heading());
}

void Trn49_frm::closeModule()
{
    dm_.close();
}

} // namespace tamdesk::gl
