#pragma once
// The data engine against raw libpq on a PostgreSQL server: the same measures as bench_db's SQLite
// ones, named with "Pg" added.
#include <string>

namespace tamdesk::bench {

// Registers the server benchmarks on the server that `connection` (a libpq connection string)
// names; its data roots are schemas of that database.
void registerPgBenchmarks(const std::string& connection);

} // namespace tamdesk::bench
