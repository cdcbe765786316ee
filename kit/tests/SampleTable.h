#pragma once
// A company folder holding the small table "sample" (Code key, Name, City, a number of days
// Terms) of the maintenance tests, with two rows: C1 Alpha Montréal, C2 Beta Québec.
#include "TempDir.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Table.h"

#include <map>
#include <string>
#include <utility>

namespace tamdesk::kit::test {

class SampleTable {
public:
    SampleTable()
    {
        std::filesystem::create_directories(dataRoot());
        std::filesystem::create_directories(companyFolder());
        db::Database::create(companyFolder());
        db::Owner owner;
        db::Database database(owner, companyFolder());
        database.open();
        database.catalogue().create({"sample",
                                     {{"Code", db::FieldType::String, 10, true},
                                      {"Name", db::FieldType::String, 40},
                                      {"City", db::FieldType::String, 30},
                                      {"Terms", db::FieldType::Smallint}},
                                     {"Code"},
                                     {}});
        db::Table table(database, "sample");
        table.insert({"C1", "Alpha", "Montréal"});
        table.insert({"C2", "Beta", "Québec"});
    }

    std::filesystem::path dataRoot() const { return root_ / "data"; }
    std::filesystem::path companyFolder() const { return root_ / "data1"; }

    // The committed rows, as another workstation reads them: code → (name, city).
    std::map<std::string, std::pair<std::string, std::string>> rows() const
    {
        db::Owner owner;
        db::Database database(owner, companyFolder());
        database.open();
        db::Dataset table(database);
        table.setTableName("sample");
        table.open();
        std::map<std::string, std::pair<std::string, std::string>> rows;
        for (table.first(); !table.eof(); table.next())
            rows[table["Code"].asText()] = {table["Name"].asText(), table["City"].asText()};
        return rows;
    }

    // The committed Terms of one row; empty when none.
    std::string terms(const std::string& code) const
    {
        db::Owner owner;
        db::Database database(owner, companyFolder());
        database.open();
        db::Dataset table(database);
        table.setTableName("sample");
        table.open();
        for (table.first(); !table.eof(); table.next())
            if (table["Code"].asText() == code)
                return table["Terms"].asText();
        return {};
    }

private:
    tamdesk::test::TempDir root_;
};

} // namespace tamdesk::kit::test
