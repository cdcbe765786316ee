#pragma once
// What the launcher reads from the data root's system tables: the companies, the users (found at
// login by their password's hash) and the Tools menu's rows.
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::launcher {

struct CompanyRow {
    int code = 0;
    QString name;
    std::string passwordHash; // empty: no password
};

struct UserRow {
    std::string code;
    QString name;
    int detail = 0;
    int language = 0;
    int company = 0;
    QString printer;
    std::vector<std::uint8_t> security;
};

struct ToolEntry {
    QString name;
    QString nameFr;
    QString program;
    QString about;
    QString aboutFr;
    QString security;
    bool library = false;
    QString directory;
};

// comp.DB in company-number order.
std::vector<CompanyRow> readCompanies(db::Database& root);

bool hasUsers(db::Database& root);
// The user whose password is `password`: each user's hash is verified in turn (a password names one
// user, since no user may take another's).
std::optional<UserRow> findUserByPassword(db::Database& root, const std::string& password);

// apps.DB in stored order. When the table does not exist it is created with the entry of the
// Tools-menu maintenance; an existing table is never re-created.
std::vector<ToolEntry> readToolEntries(db::Database& root);

} // namespace tamdesk::launcher
