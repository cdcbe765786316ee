/*
 * Drives the engine's side of the ledger benchmarks: a ledger is created or filled through
 * db::Database, Table and Transaction, then measured by full scans or by seeks on the
 * account-and-period index. Each function opens its own Database with a new Owner, so the calls
 * share no connection and each sees only what is committed in the folder.
 */
#include "EngineMeasures.h"

#include "LedgerData.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <random>

namespace tamdesk::bench {

void createEmptyLedger(const std::filesystem::path& folder)
{
    db::Database::create(folder);
    db::Owner owner;
    db::Database db(owner, folder);
    db.open();
    db.catalogue().create(ledgerLinesDef());
}

void insertThroughEngine(const std::filesystem::path& folder, const std::vector<std::vector<db::Value>>& lines)
{
    db::Owner owner;
    db::Database db(owner, folder);
    db.open();
    // Taken before the transaction begins and released after its commit, so the whole batch is
    // written under the lock.
    db.lockTableWrite("gla");
    db::Table table(db, "gla");
    db::Transaction t(db);
    for (const auto& line : lines)
        table.insert(line);
    t.commit();
    db.unlockTableWrite("gla");
}

void readRecord(const db::Dataset& ds)
{
    for (const auto& field : ds.fields())
        benchmark::DoNotOptimize(field->value());
}

void scanEveryRow(benchmark::State& state, db::Dataset& ds, std::int64_t rows)
{
    for (auto _ : state) {
        std::int64_t read = 0;
        // The counter advances with next(), so after the loop it holds the number of rows actually
        // visited.
        for (ds.first(); !ds.eof(); ds.next(), ++read)
            readRecord(ds);
        if (read != rows)
            state.SkipWithError("short scan");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void seekThroughDataset(benchmark::State& state, const std::filesystem::path& folder)
{
    db::Owner owner;
    db::Database db(owner, folder);
    db.open();
    db::Dataset ds(db);
    ds.setTableName("gla");
    ds.setIndexName("accntperiod");
    ds.open();
    // A fixed seed makes every run seek the same sequence of keys.
    std::mt19937 random(7);
    for (auto _ : state) {
        // Accounts are 1000 to 5990 in steps of 10, the same values ledgerLine produces, and
        // periods 1 to 13; a draw of 3 gives account 1030.
        const std::int64_t account = 1000 + std::int64_t(random() % AccountCount) * 10;
        ds.findNearest({account, 1 + std::int64_t(random() % 13)});
        // Stops early at the end of the table, so a seek near the end reads fewer than SeekRows
        // rows.
        for (int n = 0; n < SeekRows && !ds.eof(); ++n, ds.next())
            readRecord(ds);
    }
    state.SetItemsProcessed(state.iterations() * SeekRows);
}

} // namespace tamdesk::bench
