// rn44: the module library of the general journal report: the period, the ledger's current one at first.
#include "GeneralJournal.h"

#include "reportform/ReportModule.h"

#include <QLineEdit>

using namespace tamdesk;

TAMDESK_REPORT_MODULE("rn44", "Trn44_frm",
                      {.helpContext = 104, .caption = {"General journal", "Journal général"}, .printerFromContext = false,
                       .controlRecord = true})
{
    QLineEdit* period = form.addField("Period", {"For which period", "Pour quelle période"});
    form.setKeyPreview(false);
    form.setFill([&form, period] { period->setText(form.controlText("Ctrl_gl_period")); });
    return [&form, period] { return gl::buildGeneralJournal(form.database(), period->text(), form.heading()); };
}
