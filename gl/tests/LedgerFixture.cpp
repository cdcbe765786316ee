#include "LedgerFixture.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"

#include "TableRows.h"

namespace tamdesk::gl::test {

namespace {
// Changes fields of the first row of `table` whose `keyField` is `key` (any row without one).
void updateRow(const std::filesystem::path& folder, const std::string& table, const char* keyField,
               const db::Value& key, const RowValues& fields)
{
    tamdesk::test::ModuleFixture::useDatabase(folder, [&](db::Database& database) {
        db::Dataset rows(database);
        rows.setTableName(table);
        rows.open();
        if (keyField)
            ASSERT_TRUE(rows.locate(keyField, {key})) << table << " has no " << key.toText();
        else
            rows.first();
        rows.edit();
        for (const auto& [field, value] : fields)
            rows.field(field).setValue(value);
        rows.post();
    });
}
} // namespace

db::Money money(const char* text)
{
    return db::Money::fromText(text);
}

void LedgerFixture::SetUp()
{
    ModuleFixture::SetUp();
    makeInstallation();
}

void LedgerFixture::setRow(const std::filesystem::path& folder, const std::string& table, const char* keyField,
                           const db::Value& key, const RowValues& fields)
{
    updateRow(folder, table, keyField, key, fields);
}

void LedgerFixture::setControl(const RowValues& fields)
{
    updateRow(company(), "ctrl", nullptr, {}, fields);
}

void LedgerFixture::setAccount(std::int64_t account, const RowValues& fields)
{
    updateRow(company(), "glm", "Glm_account", account, fields);
}

void LedgerFixture::insertEntry(const JournalEntry& entry)
{
    insertRow(company(), "jglh",
              {{"Jglh_period", entry.period},
               {"Jglh_reference", entry.reference},
               {"Jglh_date", entry.date},
               {"Jglh_type", entry.type},
               {"Jglh_tot_debit", entry.totalDebit},
               {"Jglh_tot_credit", entry.totalCredit},
               {"Jglh_memo", entry.memo}});
    for (const JournalLine& line : entry.lines)
        insertRow(company(), "jgld",
                  {{"Jgld_period", entry.period},
                   {"Jgld_reference", entry.reference},
                   {"Jgld_date", entry.date},
                   {"Jgld_account", line.account},
                   {"Jgld_debit", line.debit},
                   {"Jgld_credit", line.credit}});
}

RowValues LedgerFixture::account(std::int64_t number) const
{
    for (const auto& row : table("glm"))
        if (row.at("Glm_account").toInt() == number)
            return row;
    ADD_FAILURE() << "no account " << number;
    return {};
}

std::map<std::string, std::vector<RowValues>> LedgerFixture::books() const
{
    std::map<std::string, std::vector<RowValues>> tables;
    for (const char* name : {"glm", "gla", "concil", "jglh", "jgld", "ctrl"})
        tables[name] = table(name);
    return tables;
}

LedgerPeer::LedgerPeer(const QStringList& arguments) : PeerProcess(QStringLiteral(GL_PEER_PATH), arguments)
{
}

} // namespace tamdesk::gl::test
