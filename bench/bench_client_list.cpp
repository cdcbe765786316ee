// The desktop's client list: opening the client table under the grid's model and reading the rows
// in view, over 1,000 and over 100,000 clients. The list opens at once when the two are alike.
#include "BenchSupport.h"

#include "companydb/Schema.h"
#include "db/Database.h"
#include "db/DatasetModel.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

using namespace tamdesk;
using namespace tamdesk::bench;

// A company folder whose cli holds `clients` rows, made once per size.
const std::filesystem::path& clientFolder(std::int64_t clients)
{
    static std::map<std::int64_t, std::filesystem::path> folders;
    auto found = folders.find(clients);
    if (found != folders.end())
        return found->second;
    const auto path = freshFolder("client_list_" + std::to_string(clients));
    db::Database::create(path);
    db::Owner owner;
    db::Database db(owner, path);
    db.open();
    db.catalogue().create(companydb::Schema::installed().table("cli"));
    db::Dataset cli(db);
    cli.setTableName("cli");
    cli.open();
    db::Transaction t(db);
    for (std::int64_t n = 0; n < clients; ++n) {
        cli.append();
        cli["Cli_code"].setAsText("C" + std::to_string(1'000'000 + n));
        cli["Cli_name"].setAsText("Client " + std::to_string(n));
        cli.post();
    }
    t.commit();
    return folders.emplace(clients, path).first->second;
}

void BM_ClientListOpen(benchmark::State& state)
{
    const std::filesystem::path& folder = clientFolder(state.range(0));
    db::Owner owner;
    db::Database db(owner, folder);
    db.open();
    for (auto _ : state) {
        db::Dataset cli(db);
        cli.setTableName("cli");
        cli.open();
        db::DatasetModel model(cli);
        for (int row = 0; row < 12; ++row) // the rows a panel shows
            benchmark::DoNotOptimize(model.data(model.index(row, 1)));
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_ClientListOpen)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

} // namespace
