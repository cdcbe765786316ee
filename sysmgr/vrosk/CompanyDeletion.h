#pragma once
// Deleting a company: its use lock is taken exclusively (refused while any session has the company
// linked), its folder (or its schema on the data server) is renamed away to a hidden build name
// beside the data root, its row is deleted, then the folder is removed with filesystem calls (the
// schema dropped). A failure before the row is gone puts the company back; a crash after the rename
// leaves a hidden build that a later company creation sweeps away. No command interpreter is
// involved.
#include <QString>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::sysmgr {

// The company is linked by a session (or being created or deleted elsewhere).
class CompanyInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The warning asked before a company is deleted, true of where `root` keeps its companies: folders on
// disk, or schemas on the data server; in the current language.
QString deletionWarning(const db::Database& root);

// `root` is the open data root seen by the deleting module; `deleteRow` deletes the company's row.
void deleteCompany(db::Database& root, int company, const std::function<void()>& deleteRow);

} // namespace tamdesk::sysmgr
