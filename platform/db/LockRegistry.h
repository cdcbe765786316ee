#pragma once
// LockRegistry: the installation's numbering of the tables locked on the PostgreSQL server. The
// table public.tamdesk_lock_registry gives each pair (schema, table number) a positive number for
// good: the first integer of the pair's advisory lock keys (LockKeys). The table number is the
// catalogue's stable number of the table in its folder, the one the locks of a lock file use; the
// number 0 stands for the schema itself (a data root's company use locks).
//
// The registry is made on first use and a pair is numbered on first use, both without a race
// between workstations (the making under a transaction's advisory lock, the numbering through
// INSERT ... ON CONFLICT). A number is always committed on its own: numbered inside the caller's
// transaction and rolled back with it, the same pair would be numbered again differently while a
// lock still used the first number. So when the caller's connection is inside a transaction, the
// number is made over a short connection of its own to the same server. Numbers once read are kept
// for the life of the process.
#include <libpq-fe.h>

#include <cstdint>
#include <string>

namespace tamdesk::db {

std::int32_t lockRegistryNumber(PGconn* connection, const std::string& schema, std::int64_t tableNo);

} // namespace tamdesk::db
