// hx46: the module library of the list of users: a user range, read from the data root.
#include "UserList.h"

#include "outside/common/ReportLookups.h"
#include "reportform/ReportModule.h"

#include <QLineEdit>

using namespace tamdesk;

TAMDESK_REPORT_MODULE("hx46", "Thx46_frm",
                      {.helpContext = 906, .caption = {"List of users", "Liste des usagers"}, .dataRoot = true})
{
    QLineEdit* from = outside::addUserField(form, "editFrom", {"From user", "De usager"}, "Search_btn1");
    QLineEdit* to = outside::addUserField(form, "editto", {"To user", "À usager"}, "Search_btn2");
    return [&form, from, to] { return sysmgr::buildUserList(form.database(), from->text(), to->text(), form.heading()); };
}
