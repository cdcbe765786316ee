#include "AccountUse.h"

#include "ledger/Balances.h"

#include "db/Dataset.h"
#include "db/Table.h"

#include <QString>

namespace tamdesk::gl {

namespace {
// Whether a one-row query over `database` returns a row; its columns, when it does, in `read`.
bool queryRow(db::Database& database, const std::string& sql, const std::vector<std::pair<std::string, db::Value>>& params,
              const std::function<void(db::Dataset&)>& read = {})
{
    db::Dataset query(database);
    query.setSql(sql);
    for (const auto& [name, value] : params)
        query.setParam(name, value);
    query.open();
    const bool found = !query.isEmpty();
    if (found && read)
        read(query);
    query.close();
    return found;
}

// Every account field of the control record (bank, receivables, payables, taxes, sales, ...).
bool namedByControlRecord(db::Database& company, std::int64_t account)
{
    db::Dataset ctrl(company);
    ctrl.setTableName("ctrl");
    ctrl.open();
    bool named = false;
    for (ctrl.first(); !ctrl.eof() && !named; ctrl.next())
        for (const auto& field : ctrl.fields())
            if (field->type() == db::FieldType::Integer
                && QString::fromStdString(field->name()).contains("accnt", Qt::CaseInsensitive)
                && !field->isNull() && field->asInteger() == account)
                named = true;
    ctrl.close();
    return named;
}
} // namespace

AccountUse readAccountUse(db::Database& company, db::Database& dataRoot, int companyNumber, std::int64_t account)
{
    const db::Value key(account);
    AccountUse use;
    // The lines of one account are found through the index on their account: never a scan.
    use.postedLines = queryRow(company, "SELECT Gla_seq FROM gla WHERE Gla_accnt = :account LIMIT 1", {{"account", key}});
    db::Table accounts(company, "glm");
    if (const auto row = accounts.readByKey({key}))
        use.openingBalance = ledger::AccountBalances(ledger::GlmColumns(accounts.info()), *row).opening(ledger::ColumnSet::Current);
    use.unpostedJournalLines
        = queryRow(company, "SELECT Jgld_autoinc FROM jgld WHERE Jgld_account = :account LIMIT 1", {{"account", key}});
    use.controlAccount = namedByControlRecord(company, account);
    use.retainedEarnings = queryRow(dataRoot,
                                    "SELECT Comp_Code FROM comp WHERE Comp_Code = :company "
                                    "AND Comp_Ret_Earn_accnt = :account",
                                    {{"company", db::Value(companyNumber)}, {"account", key}});
    return use;
}

} // namespace tamdesk::gl
