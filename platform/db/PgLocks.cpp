#include "db/PgLocks.h"

#include "core/Error.h"
#include "db/LockRegistry.h"
#include "db/PgBoundedCall.h"
#include "db/PgLink.h"

#include <algorithm>
#include <utility>


namespace tamdesk::db {

namespace {

PgResultHandle checked(PGconn* connection, PGresult* raw, const std::string& context)
{
    PgResultHandle result(raw);
    const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throwPgError(connection, result.get(), context);
    return result;
}

std::string serverCall(const char* function, LockMode mode, std::size_t position)
{
    return std::string(function) + (mode == LockMode::Shared ? "_shared" : "") + "($" + std::to_string(2 * position + 1)
        + "::int4, $" + std::to_string(2 * position + 2) + "::int4)";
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

// One round trip whatever the number of keys, through a statement prepared once per connection and
// shape. Taking is all or nothing: when the server refuses a key, the statement gives back the ones
// it took before it and answers false.
bool PgLocks::callServer(const std::vector<Step>& steps, bool taking)
{
    std::string name = taking ? "tamdesk_take_" : "tamdesk_give_";
    for (const Step& step : steps)
        name += step.mode == LockMode::Shared ? 's' : 'x';
    if (!prepared_.contains(name)) {
        std::string sql;
        if (taking) {
            sql = "SELECT CASE";
            std::string giveBack;
            for (std::size_t i = 0; i < steps.size(); ++i) {
                sql += " WHEN NOT " + serverCall("pg_try_advisory_lock", steps[i].mode, i) + " THEN "
                    + (i == 0 ? "false" : "NOT (" + giveBack + ")");
                giveBack += (i == 0 ? "" : " AND ") + serverCall("pg_advisory_unlock", steps[i].mode, i);
            }
            sql += " ELSE true END";
        } else {
            for (std::size_t i = 0; i < steps.size(); ++i)
                sql += (i == 0 ? "SELECT " : ", ") + serverCall("pg_advisory_unlock", steps[i].mode, i);
        }
        checked(connection_, boundedPrepare(connection_, name.c_str(), sql.c_str()), sql);
        prepared_.insert(name);
    }
    std::vector<std::string> texts;
    for (const Step& step : steps) {
        texts.push_back(std::to_string(step.key.first));
        texts.push_back(std::to_string(step.key.second));
    }
    std::vector<const char*> values;
    for (const auto& text : texts)
        values.push_back(text.c_str());
    const PgResultHandle result = checked(
        connection_, boundedExecPrepared(connection_, name.c_str(), int(values.size()), values.data(), nullptr, nullptr),
        name);
    return !taking || *PQgetvalue(result.get(), 0, 0) == 't';
}

bool PgLocks::holds(AdvisoryKey key, LockMode mode) const
{
    const auto it = held_.find(key);
    return it != held_.end() && (mode == LockMode::Exclusive ? it->second.exclusive : it->second.shared) > 0;
}

bool PgLocks::lost(AdvisoryKey key, LockMode mode) const
{
    const auto it = lost_.find(key);
    return it != lost_.end() && (mode == LockMode::Exclusive ? it->second.exclusive : it->second.shared) > 0;
}

bool PgLocks::take(std::span<const Step> steps)
{
    // The server counts a session's takes too, but it needs to hear only of the first.
    std::vector<Step> first;
    for (const Step& step : steps)
        if (!holds(step.key, step.mode))
            first.push_back(step);
    if (!first.empty() && !callServer(first, true))
        return false;
    for (const Step& step : steps)
        ++held_[step.key].of(step.mode);
    return true;
}

void PgLocks::give(std::span<const Step> steps)
{
    // The steps are one lock, all held or all lost when the connection was made again; its own key,
    // the last, says which. A record's intent share goes with its record: a lost record gives back
    // the share it was counted for, never the one a kept record of the table holds on the server.
    const Step& own = steps.back();
    const bool wasLost = !holds(own.key, own.mode);
    for (const Step& step : steps)
        if (!(wasLost ? lost(step.key, step.mode) : holds(step.key, step.mode)))
            raiseLockNotHeld();
    auto& counts = wasLost ? lost_ : held_;
    std::vector<Step> last;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        // A lost lock is no longer the connection's: only its count goes.
        const auto it = counts.find(step->key);
        if (--it->second.of(step->mode) == 0 && !wasLost)
            last.push_back(*step);
        if (it->second.shared == 0 && it->second.exclusive == 0) {
            counts.erase(it);
            if (!wasLost)
                heldAgain_.erase(step->key);
        }
    }
    // Given back here even when the server cannot be told: a dropped connection has let go of
    // them all anyway, so its loss is no failure of the release.
    if (last.empty() || PQstatus(connection_) != CONNECTION_OK)
        return;
    try {
        callServer(last, false);
    } catch (const EDBEngineError&) {
        if (PQstatus(connection_) == CONNECTION_OK)
            throw;
    }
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

RecordHold PgLocks::recordHold(const std::string& schema, std::uint32_t tableNo, std::int64_t id) const
{
    const std::int32_t table = knownTableNumber(schema, tableNo);
    if (table == 0 || id < 1 || id > advisoryKeyLimit)
        return RecordHold::None;
    const AdvisoryKey record = recordKey(table, id);
    if (holds(record, LockMode::Exclusive))
        return heldAgain_.contains(record) ? RecordHold::HeldAgain : RecordHold::Held;
    return lost(record, LockMode::Exclusive) ? RecordHold::Lost : RecordHold::None;
}

bool PgLocks::takeLostRecordAgain(const std::string& schema, std::uint32_t tableNo, std::int64_t id)
{
    const std::int32_t table = knownTableNumber(schema, tableNo);
    if (table == 0 || id < 1 || id > advisoryKeyLimit)
        return false;
    const AdvisoryKey record = recordKey(table, id);
    if (!lost(record, LockMode::Exclusive))
        return holds(record, LockMode::Exclusive);
    const AdvisoryKey use = tableUseKey(table);
    if (lost(use, LockMode::Shared) || lost(use, LockMode::Exclusive))
        return false;
    const Step intent{tableIntentKey(table), LockMode::Shared};
    const Step own{record, LockMode::Exclusive};
    if (!(holds(intent.key, LockMode::Shared) ? callServer({own}, true) : callServer({intent, own}, true)))
        return false;
    // The counts still to be given back are the connection's again, the intent share with them.
    const int count = lost_[record].exclusive;
    lost_.erase(record);
    if ((lost_[intent.key].shared -= count) <= 0 && lost_[intent.key].exclusive == 0)
        lost_.erase(intent.key);
    held_[intent.key].shared += count;
    held_[record].exclusive += count;
    heldAgain_.insert(record);
    return true;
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

bool PgLocks::holdsAnyRecord() const
{
    return std::any_of(held_.begin(), held_.end(), [](const auto& entry) {
        return entry.first.first > 0 && entry.first.second > 0;
    });
}

bool PgLocks::holdsCompanyUse(const std::string& dataRootSchema, std::uint32_t companyNo) const
{
    const std::int32_t root = knownTableNumber(dataRootSchema, 0);
    return root != 0 && companyNo <= advisoryKeyLimit
           && (holds(companyUseKey(root, companyNo), LockMode::Shared)
               || holds(companyUseKey(root, companyNo), LockMode::Exclusive));
}

bool PgLocks::lostCompanyUse(const std::string& dataRootSchema, std::uint32_t companyNo) const
{
    const std::int32_t root = knownTableNumber(dataRootSchema, 0);
    return root != 0 && companyNo <= advisoryKeyLimit && lost_.contains(companyUseKey(root, companyNo));
}

void PgLocks::unlockAll()
{
    const bool anyHeld = !held_.empty();
    held_.clear();
    lost_.clear();
    heldAgain_.clear();
    if (anyHeld && PQstatus(connection_) == CONNECTION_OK)
        pgExec(connection_, "SELECT pg_advisory_unlock_all()");
}

void PgLocks::takeAgain(PGconn* connection)
{
    // Until every key was asked for, the old connection stays this object's: when the new one
    // fails meanwhile, it goes and every lock is still to be taken again on the next.
    struct Restore {
        PgLocks& locks;
        PGconn* connection;
        std::set<std::string> prepared;
        bool done = false;
        ~Restore()
        {
            if (!done) {
                locks.connection_ = connection;
                locks.prepared_ = std::move(prepared);
            }
        }
    } restore{*this, std::exchange(connection_, connection), std::exchange(prepared_, {})};
    std::map<AdvisoryKey, Counts> taken, refused;
    std::set<AdvisoryKey> recordsAgain;
    // Table and company keys first: a table write lock held again keeps its table's records from
    // anyone else before they are taken again themselves.
    for (const auto& [key, counts] : held_) {
        if (key.first > 0 && key.second > 0)
            continue;
        for (const LockMode mode : {LockMode::Shared, LockMode::Exclusive}) {
            const int count = Counts(counts).of(mode);
            // A table's intent key held shared belongs to its records, taken with them below.
            if (count == 0 || (key.second == -1 && mode == LockMode::Shared))
                continue;
            (callServer({{key, mode}}, true) ? taken : refused)[key].of(mode) += count;
        }
    }
    for (const auto& [key, counts] : held_) {
        if (key.first <= 0 || key.second <= 0)
            continue;
        const Step intent{tableIntentKey(key.first), LockMode::Shared};
        const Step record{key, LockMode::Exclusive};
        // A table another workstation took for its use meanwhile (opened alone, as the year end
        // does) takes its records with it: they may have been written under that use.
        const bool again = !refused.contains(tableUseKey(key.first))
                           && (taken[intent.key].shared > 0 ? callServer({record}, true)
                                                            : callServer({intent, record}, true));
        auto& into = again ? taken : refused;
        into[intent.key].shared += counts.exclusive;
        into[key].exclusive += counts.exclusive;
        if (again)
            recordsAgain.insert(key);
    }
    restore.done = true;
    std::erase_if(taken, [](const auto& entry) { return entry.second.shared == 0 && entry.second.exclusive == 0; });
    held_ = std::move(taken);
    for (const auto& [key, counts] : refused) {
        lost_[key].shared += counts.shared;
        lost_[key].exclusive += counts.exclusive;
        heldAgain_.erase(key);
    }
    heldAgain_.insert(recordsAgain.begin(), recordsAgain.end());
}

} // namespace tamdesk::db
