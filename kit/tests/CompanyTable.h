#pragma once
// A fresh company database holding a small client table, for the data-bound control tests.
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Table.h"

#include "TempDir.h"

#include <memory>

namespace tamdesk::kit::test {

struct CompanyTable {
    tamdesk::test::TempDir dir;
    std::filesystem::path folder = dir / "data1";
    db::Owner owner;
    std::unique_ptr<db::Database> db;

    CompanyTable()
    {
        db::Database::create(folder);
        db = std::make_unique<db::Database>(owner, folder);
        db->open();
        db::TableDef def;
        def.name = "cli";
        def.fields = {{"Cli_code", db::FieldType::String, 10, true},
                      {"Cli_date_created", db::FieldType::Date, 0, false},
                      {"Cli_current_bal", db::FieldType::Money, 0, false}};
        def.primaryKey = {"Cli_code"};
        db->catalogue().create(def);
        db::Table(*db, "cli").insert({"C1", db::Value(), db::Money()});
    }

    // A dataset over the client table seen by another module instance.
    struct Peer {
        db::Owner owner;
        db::Database db;
        db::Dataset clients{db};
        explicit Peer(const std::filesystem::path& folder) : db(owner, folder)
        {
            db.open();
            clients.setTableName("cli");
            clients.open();
        }
    };
};

} // namespace tamdesk::kit::test
