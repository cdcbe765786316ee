#include "db/PgLocks.h"

#include "core/Error.h"
#include "db/LockRegistry.h"
#include "db/PgLink.h"

#include <exception>

namespace tamdesk::db {

namespace {

// The four calls, prepared once per connection: they run on every lock and release.
struct Call {
    const char* name;
    const char* sql;
};
constexpr Call tryExclusive{"tamdesk_lock_x", "SELECT pg_try_advisory_lock($1::int4, $2::int4)"};
constexpr Call tryShared{"tamdesk_lock_s", "SELECT pg_try_advisory_lock_shared($1::int4, $2::int4)"};
constexpr Call releaseExclusive{"tamdesk_unlock_x", "SELECT pg_advisory_unlock($1::int4, $2::int4)"};
constexpr Call releaseShared{"tamdesk_unlock_s", "SELECT pg_advisory_unlock_shared($1::int4, $2::int4)"};

PgResultHandle checked(PGconn* connection, PGresult* raw, const char* context)
{
    PgResultHandle result(raw);
    const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throwPgError(connection, result.get(), context);
    return result;
}

PgResultHandle run(PGconn* connection, const Call& call, AdvisoryKey key)
{
    const std::string first = std::to_string(key.first), second = std::to_string(key.second);
    const char* values[] = {first.c_str(), second.c_str()};
    return checked(connection, PQexecPrepared(connection, call.name, 2, values, nullptr, nullptr, 0), call.sql);
}

} // namespace

PgLocks::PgLocks(PGconn* connection) : connection_(connection) {}

std::int32_t PgLocks::tableNumber(const std::string& schema, std::int64_t tableNo)
{
    auto& number = tableNumbers_[{schema, tableNo}];
    if (number == 0)
        number = lockRegistryNumber(connection_, schema, tableNo);
    return number;
}

std::int32_t PgLocks::knownTableNumber(const std::string& schema, std::int64_t tableNo) const
{
    const auto it = tableNumbers_.find({schema, tableNo});
    return it == tableNumbers_.end() ? 0 : it->second;
}

bool PgLocks::tryOnServer(const Step& step)
{
    if (!prepared_) {
        for (const Call& call : {tryExclusive, tryShared, releaseExclusive, releaseShared})
            checked(connection_, PQprepare(connection_, call.name, call.sql, 0, nullptr), call.sql);
        prepared_ = true;
    }
    const Call& call = step.mode == LockMode::Exclusive ? tryExclusive : tryShared;
    return *PQgetvalue(run(connection_, call, step.key).get(), 0, 0) == 't';
}

void PgLocks::releaseOnServer(const Step& step)
{
    const Call& call = step.mode == LockMode::Exclusive ? releaseExclusive : releaseShared;
    run(connection_, call, step.key);
}

bool PgLocks::holds(AdvisoryKey key, LockMode mode) const
{
    const auto it = held_.find(key);
    return it != held_.end() && (mode == LockMode::Exclusive ? it->second.exclusive : it->second.shared) > 0;
}

bool PgLocks::take(std::span<const Step> steps)
{
    auto taken = steps.begin();
    try {
        for (; taken != steps.end(); ++taken) {
            // The server counts a session's takes too, but it needs to hear only of the first.
            if (!holds(taken->key, taken->mode) && !tryOnServer(*taken))
                break;
            ++held_[taken->key].of(taken->mode);
        }
    } catch (...) {
        give(steps.first(std::size_t(taken - steps.begin())));
        throw;
    }
    if (taken == steps.end())
        return true;
    give(steps.first(std::size_t(taken - steps.begin())));
    return false;
}

void PgLocks::give(std::span<const Step> steps)
{
    for (const Step& step : steps)
        if (!holds(step.key, step.mode))
            raiseLockNotHeld();
    // Every key is given back even when the server cannot be told of one: a dropped connection
    // has let go of them all anyway.
    std::exception_ptr firstError;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        const auto it = held_.find(step->key);
        if (--it->second.of(step->mode) == 0) {
            try {
                releaseOnServer(*step);
            } catch (const EDBEngineError&) {
                if (!firstError)
                    firstError = std::current_exception();
            }
        }
        if (it->second.shared == 0 && it->second.exclusive == 0)
            held_.erase(it);
    }
    if (firstError)
        std::rethrow_exception(firstError);
}

void PgLocks::lockRecord(const std::string& schema, std::uint32_t tableNo, std::int64_t id)
{
    const AdvisoryKey record = recordKey(tableNumber(schema, tableNo), id);
    const Step steps[] = {{tableIntentKey(record.first), LockMode::Shared}, {record, LockMode::Exclusive}};
    if (!take(steps))
        raiseRecordLocked(tableNo, id);
}

void PgLocks::unlockRecord(const std::string& schema, std::uint32_t tableNo, std::int64_t id)
{
    const std::int32_t table = knownTableNumber(schema, tableNo);
    if (table == 0 || id < 1 || id > advisoryKeyLimit)
        raiseLockNotHeld();
    const Step steps[] = {{tableIntentKey(table), LockMode::Shared}, {recordKey(table, id), LockMode::Exclusive}};
    give(steps);
}

bool PgLocks::holdsRecord(const std::string& schema, std::uint32_t tableNo, std::int64_t id) const
{
    const std::int32_t table = knownTableNumber(schema, tableNo);
    return table != 0 && id >= 1 && id <= advisoryKeyLimit && holds(recordKey(table, id), LockMode::Exclusive);
}

void PgLocks::lockTableWrite(const std::string& schema, std::uint32_t tableNo)
{
    const Step steps[] = {{tableIntentKey(tableNumber(schema, tableNo)), LockMode::Exclusive}};
    if (!take(steps))
        raiseTableLocked(tableNo);
}

void PgLocks::unlockTableWrite(const std::string& schema, std::uint32_t tableNo)
{
    const std::int32_t table = knownTableNumber(schema, tableNo);
    if (table == 0)
        raiseLockNotHeld();
    const Step steps[] = {{tableIntentKey(table), LockMode::Exclusive}};
    give(steps);
}

bool PgLocks::holdsTableWrite(const std::string& schema, std::uint32_t tableNo) const
{
    const std::int32_t table = knownTableNumber(schema, tableNo);
    return table != 0 && holds(tableIntentKey(table), LockMode::Exclusive);
}

void PgLocks::lockUse(AdvisoryKey key, LockMode mode, const UseSubject& subject)
{
    const Step steps[] = {{key, mode}};
    if (take(steps))
        return;
    // An exclusive request refused: a shared use elsewhere still lets a shared one in, an
    // exclusive use does not, and the two refusals read differently.
    const Step probe[] = {{key, LockMode::Shared}};
    if (mode == LockMode::Exclusive && take(probe)) {
        give(probe);
        throw EDBEngineError(ErrorCode::TableLocked, subject.inUse);
    }
    throw EDBEngineError(ErrorCode::TableInExclusiveUse, subject.exclusiveInUse);
}

void PgLocks::lockTableUse(const std::string& schema, std::uint32_t tableNo, LockMode mode)
{
    lockUse(tableUseKey(tableNumber(schema, tableNo)), mode, tableSubject(tableNo));
}

void PgLocks::unlockTableUse(const std::string& schema, std::uint32_t tableNo, LockMode mode)
{
    const std::int32_t table = knownTableNumber(schema, tableNo);
    if (table == 0)
        raiseLockNotHeld();
    const Step steps[] = {{tableUseKey(table), mode}};
    give(steps);
}

void PgLocks::lockCompanyUse(const std::string& dataRootSchema, std::uint32_t companyNo, LockMode mode)
{
    lockUse(companyUseKey(tableNumber(dataRootSchema, 0), companyNo), mode, companySubject(companyNo));
}

void PgLocks::unlockCompanyUse(const std::string& dataRootSchema, std::uint32_t companyNo, LockMode mode)
{
    const std::int32_t root = knownTableNumber(dataRootSchema, 0);
    if (root == 0)
        raiseLockNotHeld();
    const Step steps[] = {{companyUseKey(root, companyNo), mode}};
    give(steps);
}

void PgLocks::unlockAll()
{
    const bool anyHeld = !held_.empty();
    held_.clear();
    if (anyHeld && PQstatus(connection_) == CONNECTION_OK)
        pgExec(connection_, "SELECT pg_advisory_unlock_all()");
}

} // namespace tamdesk::db
