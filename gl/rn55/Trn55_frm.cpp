/*
 * Selection form of the chart of accounts report, with two account fields that give the range.
 * Activation opens the company database and puts focus in the first field. Building hands the
 * typed texts to buildChartReport, and closing the module closes the database again.
 */
#include "Trn55_frm.h"

#include "ChartReport.h"
#include "Trn55_dm.h"

#include "outside/common/ReportLookups.h"
#include "kit/ModuleInstance.h"

#include <QLineEdit>

namespace tamdesk::gl {

Trn55_frm::Trn55_frm(kit::ModuleInstance& module, Trn55_dm& dm) :
    TReportModuleForm(module, "Trn55_frm", {115, {"Chart of accounts", "Charte des comptes"}}), dm_(dm)
{
    GlFrom = outside::addAccountField(*this, "GlFrom", {"From account", "De compte"}, "Search_btn1");
    GlTo = outside::addAccountField(*this, "GlTo", {"To account", "À compte"}, "Search_btn2");
}

void Trn55_frm::activateModule()
{
    dm_.open(module().companyFolder());
    GlFrom->setFocus();
}

std::unique_ptr<reportform::ReportDocument> Trn55_frm::buildReport()
{
    // The texts go through unparsed; inChartRange decides how each bound is read.
    return buildChartReport(dm_.Database1, GlFrom->text(), GlTo->text(), heading());
}

void Trn55_frm::closeModule()
{
    dm_.close();
}

} // namespace tamdesk::gl
