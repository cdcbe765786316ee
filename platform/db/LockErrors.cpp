/*
 * Throws the lock refusals as EDBEngineError with their error code and a message naming the table
 * or record; the use-lock helpers throw nothing and only build a table's or company's two refusal
 * texts for the lock code to pick from.
 */
#include "db/LockErrors.h"

#include "core/Error.h"

namespace tamdesk::db {

void raiseRecordLocked(std::uint32_t tableNo, std::int64_t id)
{
    throw EDBEngineError(ErrorCode::RecordLocked, "Record locked by another user. Table: " + std::to_string(tableNo)
                                                      + ", record: " + std::to_string(id));
}

void raiseTableLocked(std::uint32_t tableNo)
{
    throw EDBEngineError(ErrorCode::TableLocked, "Table " + std::to_string(tableNo) + " is locked by another user.");
}

void raiseLockNotHeld()
{
    throw EDBEngineError(ErrorCode::InvalidRequest, "A lock that is not held cannot be released.");
}

UseSubject tableSubject(std::uint32_t tableNo)
{
    const std::string table = "Table " + std::to_string(tableNo);
    // The exclusive-use text comes first, then the in-use text, in the order of UseSubject's
    // fields.
    return {table + " is in exclusive use by another user.", table + " is in use by another user."};
}

UseSubject companySubject(std::uint32_t companyNo)
{
    const std::string company = "Company " + std::to_string(companyNo);
    return {company + " is being created or deleted by another user.", company + " is in use by another user."};
}

} // namespace tamdesk::db
