#pragma once
// LockKeys: where the locks of a database on the PostgreSQL server live among the server's advisory
// locks. Every key is in the two-integer form (the server's int4 pair), in ranges of their own:
//
//   lock                           first integer                 second integer
//   record I of table T            R, the registry number of     I, the record's hidden identity,
//                                  (the folder's schema, T)      1 .. 2^31 - 1
//   table use of table T           R                             0
//   table write of table T         R                             -1: the table's intent key
//   company use of company C       -D, D the registry number of  C, 0 .. 2^31 - 1
//                                  (the data root's schema, 0)
//
// The key (0, 0) guards the making of the registry itself (a transaction's lock, for a moment).
//
// Registry numbers are positive (see LockRegistry), so a table's keys (first integer above 0) and a
// data root's company keys (below 0) never meet, and a table's record, use and write keys are told
// apart by the sign of the second. A record lock also holds its table's intent key shared and the
// table write lock holds it exclusively: a table write lock then conflicts with every record lock
// of the table, whoever took the record first, as the byte ranges of a lock file do.
#include <compare>
#include <cstdint>

namespace tamdesk::db {

struct AdvisoryKey {
    std::int32_t first = 0;
    std::int32_t second = 0;
    auto operator<=>(const AdvisoryKey&) const = default;
};

constexpr AdvisoryKey registryCreationKey{0, 0};

// The largest record identity and company number a key can hold.
constexpr std::int64_t advisoryKeyLimit = 0x7fffffff;

// InvalidRequest for an identity outside 1 .. 2^31 - 1.
AdvisoryKey recordKey(std::int32_t tableNumber, std::int64_t id);
AdvisoryKey tableUseKey(std::int32_t tableNumber);
AdvisoryKey tableIntentKey(std::int32_t tableNumber);
// InvalidRequest for a company number past 2^31 - 1.
AdvisoryKey companyUseKey(std::int32_t dataRootNumber, std::int64_t companyNo);

} // namespace tamdesk::db
