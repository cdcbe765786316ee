// The posted lines of one account of 200,000 lines, as the account display shows them: its grid
// opens on the account and moves to its last line by key, against reading every line of the
// account in one query (what a Ctrl drag of all the lines does).
#include "BenchSupport.h"
#include "LedgerData.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tamdesk;
using namespace tamdesk::bench;

constexpr int Account = 1010;
constexpr std::int64_t Lines = 200'000;

// A folder whose gla holds Lines lines of one account (and a few of another), made once.
const std::filesystem::path& accountFolder()
{
    static const std::filesystem::path folder = [] {
        const auto path = freshFolder("account_lines");
        db::Database::create(path);
        db::Owner owner;
        db::Database db(owner, path);
        db.open();
        db.catalogue().create(ledgerLinesDef());
        db.catalogue().create(accountsDef());
        db::Table(db, "glm").insert({db::Value(Account), db::Value("Bank")});
        db::Table gla(db, "gla");
        db::Transaction t(db);
        for (std::int64_t n = 0; n < Lines + 1000; ++n) {
            auto line = ledgerLine(n);
            line[0] = n < Lines ? Account : Account + 10;
            gla.insert(line);
        }
        t.commit();
        return path;
    }();
    return folder;
}

void BM_AccountLinesOpenAndLast(benchmark::State& state)
{
    db::Owner owner;
    db::Database db(owner, accountFolder());
    db.open();
    db::Dataset accounts(db);
    accounts.setTableName("glm");
    accounts.open();
    db::DataSource source(&accounts);
    for (auto _ : state) {
        // The lines follow the account shown, as the display's detail table does.
        db::Dataset lines(db);
        lines.setTableName("gla");
        lines.setIndexName("accntperiod");
        lines.setMasterSource(&source, "Glm_account");
        lines.open();
        lines.last();
        benchmark::DoNotOptimize(lines.field("Gla_amount").asMoney());
    }
}
BENCHMARK(BM_AccountLinesOpenAndLast)->Unit(benchmark::kMicrosecond);

void BM_AccountLinesReadAll(benchmark::State& state)
{
    db::Owner owner;
    db::Database db(owner, accountFolder());
    db.open();
    for (auto _ : state) {
        db::Dataset lines(db);
        lines.setSql("SELECT Gla_accnt, Gla_period, Gla_jrnl, Gla_date, Gla_type, Gla_reference, Gla_amount "
                     "FROM gla WHERE Gla_accnt = :account ORDER BY Gla_period, Gla_jrnl, Gla_date, Gla_reference, Gla_seq");
        lines.setParam("account", db::Value(Account));
        lines.open();
        std::int64_t read = 0;
        for (lines.first(); !lines.eof(); lines.next())
            ++read;
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_AccountLinesReadAll)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
