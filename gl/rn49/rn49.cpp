// rn49: the module library of the general ledger: an account range and the period (14 for all),
// the ledger's current one at first.
#include "GeneralLedger.h"

#include "outside/common/ReportLookups.h"
#include "reportform/ReportModule.h"
#include "ui/Dialogs.h"
#include "ui/SilentAbort.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace tamdesk;

// The body lays out the selection fields on the form and returns the build step, which the form
// calls each time a report is asked for.
TAMDESK_REPORT_MODULE("rn49", "Trn49_frm", {.helpContext = 109, .caption = {"General Ledger", "Grand livre"}, .controlRecord = true})
{
    QLineEdit* from = outside::addAccountField(form, "From_account", {"From account", "De compte"}, "Search_btn1");
    QLineEdit* to = outside::addAccountField(form, "To_Account", {"To account", "À compte"}, "Search_btn2");
    QLineEdit* period = form.addField("Period", {"For which period", "Pour quelle période"}, 2);
    auto* note = new QLabel;
    note->setObjectName("Label_AllPeriods");
    form.caption(note, {"Enter 14 for all periods", "Entrez 14 pour toutes les périodes"});
    form.selection()->addWidget(note, form.nextRow(), 1);
    // When the form is filled, the period field starts on the control record's Ctrl_gl_period
    // text.
    form.setFill([&form, period] { period->setText(form.controlText("Ctrl_gl_period")); });
    return [&form, from, to, period] {
        const gl::GeneralLedgerSelection selection{from->text(), to->text(), period->text()};
        // A refused selection shows its one message and then throws SilentAbort, so no report is
        // built and no second message follows.
        if (const auto refusal = gl::generalLedgerRefusal(selection)) {
            ui::showMessage(*refusal);
            throw ui::SilentAbort();
        }
        // The captured form supplies the open company database and the page heading the report
        // prints.
        return gl::buildGeneralLedger(form.database(), selection, form.heading());
    };
}
