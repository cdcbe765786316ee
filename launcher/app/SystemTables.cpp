/*
 * Reads the data root's system tables through short-lived datasets. Each function opens its own
 * dataset on one table, walks it from first to eof and copies each row into a plain struct, so no
 * dataset outlives the call. Companies and tool entries come back in the order the dataset walks
 * them. The user lookup stops at the first row whose stored hash verifies against the given
 * password. The tool table alone is created when missing, and it gets one maintenance entry before
 * it is read.
 */
#include "SystemTables.h"

#include "companydb/PasswordHash.h"
#include "companydb/Schema.h"

#include "db/Database.h"
#include "db/Dataset.h"

namespace tamdesk::launcher {

namespace {

// The field's text becomes a QString through fromStdString, so it is read as UTF-8. Names and
// captions go through here, while the company hash and the user code stay std::string.
QString text(const db::Dataset& ds, const char* field)
{
    return QString::fromStdString(ds[field].asText());
}

// Appends and posts a single row. Its only caller runs it right after apps.db is created, so the
// row is added once. Application_directory is left unset.
void addDefaultToolEntry(db::Database& root)
{
    db::Dataset apps(root);
    apps.setTableName("apps.db");
    apps.open();
    apps.append();
    apps["Application_name"].setAsText("Maintenance of Tools menu");
    apps["Application_name_fr"].setAsText("Maintenance du menu Outils");
    apps["Application_pgm"].setAsText("plenik");
    apps["Application_about"].setAsText("Security like Maintenance of parameters");
    apps["Application_about_fr"].setAsText("Sécurité comme Maintenance des paramètres");
    apps["Application_security"].setAsText("hx42");
    apps["Application_type"].setAsBoolean(true);
    apps.post();
}

} // namespace

std::vector<CompanyRow> readCompanies(db::Database& root)
{
    db::Dataset comp(root);
    comp.setTableName("comp.DB");
    comp.open();
    std::vector<CompanyRow> rows;
    for (comp.first(); !comp.eof(); comp.next())
        rows.push_back({int(comp["Comp_Code"].asInteger()), text(comp, "Comp_Name"), comp["Comp_Passwd"].asText()});
    return rows;
}

bool hasUsers(db::Database& root)
{
    db::Dataset users(root);
    users.setTableName("user.db");
    users.open();
    return !users.isEmpty();
}

std::optional<UserRow> findUserByPassword(db::Database& root, const std::string& password)
{
    // An empty password matches no one and returns before the table is opened.
    if (password.empty())
        return std::nullopt;
    db::Dataset users(root);
    users.setTableName("user.db");
    users.open();
    for (users.first(); !users.eof(); users.next()) {
        // Each row's hash is checked in turn. If two rows would verify, only the earlier one is
        // ever returned.
        if (!companydb::verifyPassword(users["User_password"].asText(), password))
            continue;
        return UserRow{users["User_code"].asText(),       text(users, "User_name"),
                       int(users["User_detail"].asInteger()), int(users["User_language"].asInteger()),
                       int(users["User_company"].asInteger()), text(users, "User_printer"),
                       users["User_security"].asBytes()};
    }
    return std::nullopt;
}

std::vector<ToolEntry> readToolEntries(db::Database& root)
{
    // Existence is checked by name in the catalogue. An existing table, even an empty one, is read
    // as it stands and gets no default row.
    if (!root.catalogue().exists("apps.db")) {
        root.catalogue().create(companydb::Schema::installed().table("apps"));
        addDefaultToolEntry(root);
    }
    db::Dataset apps(root);
    apps.setTableName("apps.db");
    apps.open();
    std::vector<ToolEntry> entries;
    for (apps.first(); !apps.eof(); apps.next())
        entries.push_back({text(apps, "Application_name"), text(apps, "Application_name_fr"),
                           text(apps, "Application_pgm"), text(apps, "Application_about"),
                           text(apps, "Application_about_fr"), text(apps, "Application_security"),
                           apps["Application_type"].asBoolean(), text(apps, "Application_directory")});
    return entries;
}

} // namespace tamdesk::launcher
