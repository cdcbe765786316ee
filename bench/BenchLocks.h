#pragma once
// Record locks through the engine: BM_LockRecord on a folder of SQLite files and, when `server` (a
// libpq connection string) names one, BM_LockRecordPg on a PostgreSQL server.
namespace tamdesk::bench {

void registerLockBenchmarks(const char* server);

} // namespace tamdesk::bench
