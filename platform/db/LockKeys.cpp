/*
 * Builds the server advisory key pairs of record, table use, table intent and company use locks,
 * checking that a record identity or company number fits the second 32-bit integer before
 * narrowing it.
 */
#include "db/LockKeys.h"

#include "core/Error.h"

#include <string>

namespace tamdesk::db {

namespace {

// Both sit below every record identity, which starts at 1, so a table's use and intent keys never
// equal one of its record keys.
constexpr std::int32_t tableUseSecond = 0;
constexpr std::int32_t tableIntentSecond = -1;

} // namespace

AdvisoryKey recordKey(std::int32_t tableNumber, std::int64_t id)
{
    // Zero is refused as well, since it is the table use key's second integer.
    if (id < 1 || id > advisoryKeyLimit)
        throw EDBEngineError(ErrorCode::InvalidRequest,
                             "Record identity " + std::to_string(id)
                                 + " cannot be locked on the server: identities run from 1 to 2147483647.");
    return {tableNumber, static_cast<std::int32_t>(id)};
}

AdvisoryKey tableUseKey(std::int32_t tableNumber)
{
    return {tableNumber, tableUseSecond};
}

AdvisoryKey tableIntentKey(std::int32_t tableNumber)
{
    return {tableNumber, tableIntentSecond};
}

AdvisoryKey companyUseKey(std::int32_t dataRootNumber, std::int64_t companyNo)
{
    if (companyNo < 0 || companyNo > advisoryKeyLimit)
        throw EDBEngineError(ErrorCode::InvalidRequest,
                             "Company " + std::to_string(companyNo)
                                 + " cannot be locked on the server: company numbers run up to 2147483647.");
    return {-dataRootNumber, static_cast<std::int32_t>(companyNo)};
}

} // namespace tamdesk::db
