#pragma once
// The list of users without widgets: the users of the installation in code order, optionally a
// range of codes, with their name, language and company; never their password.
#include "reportform/ReportFrame.h"

#include <QString>

#include <memory>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::sysmgr {

// With `toUser` empty every user is listed; otherwise the codes from `fromUser` (open when empty)
// to `toUser`, compared as text, case and all, both ends trimmed.
bool inUserRange(const QString& code, const QString& fromUser, const QString& toUser);

std::unique_ptr<reportform::ReportDocument> buildUserList(db::Database& dataRoot, const QString& fromUser,
                                                         const QString& toUser, const reportform::ReportHeading& heading);

} // namespace tamdesk::sysmgr
