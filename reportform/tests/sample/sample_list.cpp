// The template's sample report module: the list of companies over a range of company numbers.
#include "CompanyList.h"

#include "reportform/ReportModule.h"

#include <QLineEdit>

using namespace tamdesk;

TAMDESK_REPORT_MODULE("sample_list", "SampleList_frm",
                      {.caption = {"List of companies", "Liste des compagnies"}, .dataRoot = true})
{
    QLineEdit* from = form.addField("From", {"From company", "De compagnie"});
    QLineEdit* to = form.addField("To", {"To company", "À compagnie"});
    return [&form, from, to] {
        return reportform::sample::buildCompanyList(form.database(), from->text(), to->text(), form.heading());
    };
}
