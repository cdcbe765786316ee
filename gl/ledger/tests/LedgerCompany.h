#pragma once
// A test company made the way an installation makes one (default English chart and control
// record), in a folder of SQLite files or, when the tests run on the server
// (TAMDESK_TEST_STORAGE=server), in a schema of the test server; the engine's view of it, and an
// independent reader of what was stored: the sqlite3 command on the company's file, or a connection
// of the test's own to the server.
#include "ledger/Posting.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Value.h"

#include "ServerProbe.h"
#include "TempDir.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tamdesk::ledger::test {

class LedgerCompany {
public:
    // Whether the tests run on the server without one named (TAMDESK_TEST_PG): a test skips then,
    // before it makes a company.
    static bool serverMissing();
    // Whether the company lives on the server.
    static bool onServer();

    LedgerCompany();
    // Fails the test whose company's books no longer keep their invariants (BooksCheck.h), unless
    // the test said why it breaks them.
    ~LedgerCompany();
    void breaksBooksOnPurpose(const std::string& reason) { booksBrokenOnPurpose_ = reason; }

    const std::filesystem::path& folder() const { return folder_; }
    db::Database& database() { return company_; }

    // Sets a field of the control record.
    void setControl(const std::string& field, const db::Value& value);
    // Adds accounts numbered from `first`, `count` of them, with empty balances.
    void addAccounts(std::int64_t first, int count);
    std::int64_t accountId(std::int64_t account);

    // Posts through the engine, retrying at once while a row is locked.
    void post(const Posting& posting, const std::function<void()>& callerWrites = {});

    // Read by the sqlite3 command, or by the server: the rows of `sql` as text, columns joined by
    // "|" (an empty column for a null).
    std::vector<std::string> sql(const std::string& query) const;
    std::string value(const std::string& query) const;
    // Every row of the three tables the engine writes, to compare a before and an after.
    std::string books() const;
    // The accounts and periods whose column differs from the sum of its lines (none in a sound ledger).
    std::vector<std::string> columnsNotMatchingLines() const;

private:
    tamdesk::test::TempDir temp_;
    // On the server: the data root's name there, whose schemas are dropped when the company goes.
    std::optional<companydb::test::ServerDataRoot> serverRoot_;
    std::filesystem::path folder_;
    db::Owner owner_;
    db::Database company_{owner_};
    std::string booksBrokenOnPurpose_;
};

// An amount from its text ("-12.34").
db::Money money(const char* text);

// The column's stored text of an amount as the sqlite3 command shows it (ten-thousandths).
std::string stored(const char* amount);

} // namespace tamdesk::ledger::test
