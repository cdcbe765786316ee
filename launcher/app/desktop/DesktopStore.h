#pragma once
// A user's rows of Desktop.db in the data root. Writing replaces all of the user's rows in one
// transaction: a failure at any row leaves the previous desktop as it was.
#include "DesktopLayout.h"

#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::launcher::desktop {

// The user's rows in the order they were written.
std::vector<DesktopRow> readDesktopRows(db::Database& root, const std::string& userCode);
void writeDesktopRows(db::Database& root, const std::string& userCode, const std::vector<DesktopRow>& rows);

} // namespace tamdesk::launcher::desktop
