/*
 * The general journal form opens the data module on activation and fills Period with the ctrl
 * row's current ledger period. It builds the report from whatever Period then holds and closes the
 * data module when the module closes.
 */
#include "Trn44_frm.h"

#include "GeneralJournal.h"
#include "Trn44_dm.h"

#include "kit/ModuleInstance.h"

#include <QLineEdit>

namespace tamdesk::gl {

Trn44_frm::Trn44_frm(kit::ModuleInstance& module, Trn44_dm& dm) :
    TReportModuleForm(module, "Trn44_frm", {104, {"General journal", "Journal général"}, false}), dm_(dm)
{
    Period = addField("Period", {"For which period", "Pour quelle période"});
    setKeyPreview(false);
}

void Trn44_frm::activateModule()
{
    dm_.open(module().companyFolder());
    Period->setText(QString::number(dm_.Table1.field("Ctrl_gl_period").asInteger()));
    Period->setFocus();
}

std::unique_ptr<reportform::ReportDocument> Trn44_frm::buildReport()
{
    // Passes Period as typed; text that is not a number selects period 0.
    return buildGeneralJournal(dm_.Database1, Period->text(), heading());
}

void Trn44_frm::closeModule()
{
    dm_.close();
}

} // namespace tamdesk::gl
