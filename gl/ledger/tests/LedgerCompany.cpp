/*
 * Builds a test company with the same creation calls an installation uses, either in a folder
 * under a temporary directory or, on the server, in a data root named after that directory, and
 * keeps it open for the test's life. Reads bypass the engine: sql() sends the query to the sqlite3
 * command on the company's file or to a separate server connection, and value(), books() and
 * columnsNotMatchingLines() are all built on it. post() hands the engine a new lock set and a wait
 * that never pauses. The destructor runs the books check after the test body has finished.
 */
#include "LedgerCompany.h"

#include "BooksCheck.h"
#include "SqliteCommand.h"
#include "TestStorage.h"

#include "ledger/PostingEngine.h"

#include "kit/core/LockSet.h"
#include "kit/core/LockWait.h"

#include "companydb/CompanyCreation.h"
#include "companydb/DataRootStorage.h"
#include "companydb/DataRootWriter.h"
#include "companydb/Paths.h"

#include "db/Table.h"

#include <gtest/gtest.h>

namespace tamdesk::ledger::test {

// True only when the tests run on the server and no test server is named.
bool LedgerCompany::serverMissing()
{
    return onServer() && companydb::test::testServer().empty();
}

bool LedgerCompany::onServer()
{
    return db::test::onTestServer();
}

// The server storage must be chosen before the data root and company are created, so that both are
// made there rather than in the temporary folder.
LedgerCompany::LedgerCompany()
{
    std::filesystem::path root = temp_ / "data";
    if (onServer()) {
        serverRoot_.emplace(temp_.path());
        // On the server the root becomes the server data root's path, and every later step works
        // from it.
        root = serverRoot_->path();
        companydb::useDataRootStorage(root, companydb::test::testServer());
    }
    // The folder is that of company 1, the number given to createCompany below.
    folder_ = companydb::companyFolder(root, 1);
    companydb::createDataRoot(root);
    companydb::createCompany(root, {1, "Ledger test", 10, true});
    company_.setPath(folder_);
    company_.open();
}

LedgerCompany::~LedgerCompany()
{
    // No check runs when the test declared it breaks the books, has already failed or was skipped.
    // Otherwise each fault becomes a separate failure.
    if (!booksBrokenOnPurpose_.empty() || ::testing::Test::HasFailure() || ::testing::Test::IsSkipped())
        return;
    // An exception escaping a destructor would end the program, so a throwing check is recorded as
    // a single failure.
    try {
        for (const std::string& fault : tamdesk::test::booksFaults(company_))
            ADD_FAILURE() << "books check: " << fault;
    } catch (const std::exception& error) {
        ADD_FAILURE() << "books check: " << error.what();
    }
}

void LedgerCompany::setControl(const std::string& field, const db::Value& value)
{
    db::Table control(company_, "ctrl");
    // this-> is needed because the parameter named value hides the member function. The control
    // record's id is read from its first row.
    const auto id = std::stoll(this->value("SELECT __id FROM ctrl"));
    // The row stays locked until the lock object goes out of scope, which is after the update.
    const auto lock = company_.lockRecord("ctrl", id);
    control.update(id, {{control.fieldIndex(field), value}});
}

// Each account gets the number first + i, a generated name and the type "Expense"; first 700000
// with count 3 gives 700000, 700001 and 700002.
void LedgerCompany::addAccounts(std::int64_t first, int count)
{
    db::Table glm(company_, "glm");
    for (int i = 0; i < count; ++i)
        glm.insert({first + i, "Account " + std::to_string(first + i), "Expense"});
}

std::int64_t LedgerCompany::accountId(std::int64_t account)
{
    // An unknown account yields an empty value, and std::stoll throws std::invalid_argument on it.
    return std::stoll(value("SELECT __id FROM glm WHERE Glm_account = " + std::to_string(account)));
}

void LedgerCompany::post(const Posting& posting, const std::function<void()>& callerWrites)
{
    kitcore::LockSet locks(company_);
    // The lock set collects the rows the engine asks for.
    kitcore::ScriptedLockWait neverWaits; // nothing else holds the test company's rows
    ledger::post(company_, posting, locks, neverWaits, callerWrites);
}

std::vector<std::string> LedgerCompany::sql(const std::string& query) const
{
    // Without the server, the rows come from the sqlite3 command run on the company's database
    // file.
    if (!onServer())
        return tamdesk::test::sqliteRows(folder_ / db::Database::FileName, query);
    // Each row's columns in their order, joined as the sqlite3 command joins them.
    return db::test::serverColumn(folder_, "SELECT array_to_string(ARRAY(SELECT value FROM "
                                           "json_each_text(row_to_json(q))), '|', '') FROM ("
                                               + query + ") AS q");
}

std::string LedgerCompany::value(const std::string& query) const
{
    const auto rows = sql(query);
    // Only the first row is returned; a query with no rows gives an empty string.
    return rows.empty() ? std::string() : rows.front();
}

std::string LedgerCompany::books() const
{
    std::string all;
    // Rows are ordered by __id and prefixed with their table's name, so two snapshots of unchanged
    // books compare equal as strings.
    for (const char* table : {"glm", "gla", "concil"})
        for (const auto& row : sql(std::string("SELECT * FROM ") + table + " ORDER BY __id"))
            all += std::string(table) + ":" + row + "\n";
    return all;
}

std::vector<std::string> LedgerCompany::columnsNotMatchingLines() const
{
    std::string query;
    // Period 0 is held in column Glm_current14 and periods 1 to 13 in Glm_current1 to
    // Glm_current13; period 0 therefore checks Glm_current14 and period 5 checks Glm_current5.
    for (int period = 0; period <= 13; ++period) {
        const std::string column = "Glm_current" + std::to_string(period == 0 ? 14 : period);
        // One select per period, joined by UNION ALL. coalesce counts a null column, and an
        // account with no lines in the period, as 0. Each row reads like "1010 period 3".
        query += (query.empty() ? "" : " UNION ALL ") + std::string("SELECT Glm_account || ' period ")
            + std::to_string(period) + "' FROM glm WHERE coalesce(" + column
            + ", 0) != (SELECT coalesce(sum(Gla_amount), 0) FROM gla WHERE Gla_accnt = Glm_account AND Gla_period = "
            + std::to_string(period) + ")";
    }
    return sql(query);
}

db::Money money(const char* text) { return db::Money::fromText(text); }

// The raw value is printed as a decimal integer, matching the stored column text.
std::string stored(const char* amount) { return std::to_string(money(amount).raw()); }

} // namespace tamdesk::ledger::test
