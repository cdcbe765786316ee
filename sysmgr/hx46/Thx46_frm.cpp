/*
 * Drives the user list from its form: activation opens the data module at the module's data root,
 * the report reads the two user fields against that database, and closing the module closes it
 * again.
 */
#include "Thx46_frm.h"

#include "Thx46_dm.h"
#include "UserList.h"

#include "outside/common/ReportLookups.h"
#include "kit/ModuleInstance.h"

#include <QLineEdit>

namespace tamdesk::sysmgr {

Thx46_frm::Thx46_frm(kit::ModuleInstance& module, Thx46_dm& dm) :
    TReportModuleForm(module, "Thx46_frm", {906, {"List of users", "Liste des usagers"}}), dm_(dm)
{
    editFrom = outside::addUserField(*this, "editFrom", {"From user", "De usager"}, "Search_btn1");
    editto = outside::addUserField(*this, "editto", {"To user", "À usager"}, "Search_btn2");
}

void Thx46_frm::activateModule()
{
    dm_.open(module().dataRoot());
    editFrom->setFocus();
}

// Relies on activateModule having opened the database first.
std::unique_ptr<reportform::ReportDocument> Thx46_frm::buildReport()
{
    return buildUserList(dm_.Database1, editFrom->text(), editto->text(), heading());
}

void Thx46_frm::closeModule()
{
    dm_.close();
}

} // namespace tamdesk::sysmgr
