// rn55: the module library of the chart of accounts report: an account range.
#include "ChartReport.h"

#include "outside/common/ReportLookups.h"
#include "reportform/ReportModule.h"

#include <QLineEdit>

using namespace tamdesk;

TAMDESK_REPORT_MODULE("rn55", "Trn55_frm", {115, {"Chart of accounts", "Charte des comptes"}})
{
    QLineEdit* from = outside::addAccountField(form, "GlFrom", {"From account", "De compte"}, "Search_btn1");
    QLineEdit* to = outside::addAccountField(form, "GlTo", {"To account", "À compte"}, "Search_btn2");
    return [&form, from, to] { return gl::buildChartReport(form.database(), from->text(), to->text(), form.heading()); };
}
