/*
 * Test helpers for the general ledger that write company 1's tables directly and read them back.
 * Each write goes through updateRow, which opens the company's tables in a session of its own, or
 * through insertRow. The layOut helpers then adjust the account columns and party balances to
 * match, so the books look as a posting would have left them. account and books read the current
 * state back for comparison.
 */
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
    // Each call opens its own session on the folder, so the change is written before the next
    // helper reads the table back.
    tamdesk::test::ModuleFixture::useDatabase(folder, [&](db::Database& database) {
        db::Dataset rows(database);
        rows.setTableName(table);
        rows.open();
        // With no key field, the first row is changed; setControl relies on this for the control
        // record. A failed locate returns from the lambda only, leaving the table unchanged.
        if (keyField)
            ASSERT_TRUE(rows.locate(keyField, {key})) << table << " has no " << key.toText();
        else
            rows.first();
        // Without edit the field writes would be refused, and without post they would not be
        // stored.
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

// The base fixture is set up first, and only then is the installation made within it.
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

void LedgerFixture::layOutLines(int period, const std::vector<std::pair<std::int64_t, db::Money>>& lines)
{
    // Period 0 means the opening column: period 3 gives Glm_current3, and period 0 gives
    // Glm_current14.
    const std::string column = "Glm_current" + std::to_string(period == 0 ? 14 : period);
    for (const auto& [number, amount] : lines) {
        insertRow(company(), "gla", {{"Gla_accnt", number}, {"Gla_period", period}, {"Gla_jrnl", 0}, {"Gla_amount", amount}});
        // The column is read again for each line, so lines on the same account add up. For
        // example, lines of 100 and -40 on an empty column leave 60, with null taken as zero.
        const db::Value held = account(number).at(column);
        setAccount(number, {{column, (held.isNull() ? db::Money() : held.toMoney()) + amount}});
    }
}

void LedgerFixture::layOutOpenRow(const std::string& rowsTable, const RowValues& row)
{
    const bool receivables = rowsTable == "car";
    // On any other table the assert returns from the function before anything is written.
    ASSERT_TRUE(receivables || rowsTable == "cap") << rowsTable << " holds no open rows";
    const std::string parties = receivables ? "cli" : "sup", prefix = receivables ? "Cli_" : "Sup_";
    const std::string party = row.at(receivables ? "Car_client" : "Cap_supplier").toText();
    const db::Money amount = row.at(receivables ? "Car_amount" : "Cap_amount").toMoney();
    insertRow(company(), rowsTable, row);

    const std::string balanceField = prefix + "current_bal";
    // The balance starts at zero and stays zero while the party's balance is null.
    db::Money balance;
    for (const RowValues& found : rows(company(), parties))
        if (found.at(prefix + "code").toText() == party && !found.at(balanceField).isNull())
            balance = found.at(balanceField).toMoney();
    setRow(company(), parties, (prefix + "code").c_str(), party, {{balanceField, balance + amount}});

    // What a client owes is a debit of the control account; what is owed a supplier, a credit.
    const db::Money debit = receivables ? amount : db::Money() - amount;
    // The control account is taken from the first control row.
    const std::int64_t control = this->table("ctrl").at(0).at(receivables ? "Ctrl_ar_accnt" : "Ctrl_ap_accnt").toInt();
    // The two moves are opposite, so the opening column stays balanced across the two accounts.
    for (const auto& [account, moved] : {std::pair{control, debit}, std::pair{OpeningCapital, db::Money() - debit}}) {
        const db::Value opening = this->account(account).at("Glm_current14");
        setAccount(account, {{"Glm_current14", (opening.isNull() ? db::Money() : opening.toMoney()) + moved}});
    }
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
    // A missing account is a non-fatal failure, and the test goes on with an empty row.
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
