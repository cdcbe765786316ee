#include "db/LockManager.h"

#include "core/Error.h"
#include "db/LockErrors.h"
#include "db/OfdLockFile.h"
#include "db/ServerLockSessions.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <sys/stat.h>

// Byte layout of a lock file. Table T owns the block [T << 40, (T + 1) << 40): its first byte is the
// table use lock, byte (T << 40) + id the lock of record id, and the rest of the block the table
// write lock. Company use locks sit at (1 << 62) + company number, above every table block. Each
// lock file is open once per process, so the process's locks on it share one open file description
// and merge there; the kernel state is kept equal to the union of the holdings of all owners.

namespace tamdesk::db {

namespace {

constexpr std::int64_t companyRegion = std::int64_t{1} << 62;

std::int64_t tableBlock(std::uint32_t tableNo)
{
    return static_cast<std::int64_t>(tableNo) << 40;
}

std::int64_t recordByte(std::uint32_t tableNo, std::int64_t id)
{
    return tableBlock(tableNo) + id;
}

// Every record byte of the table, which is what the table write lock covers.
constexpr std::int64_t recordRangeLength = LockManager::idLimit - 1;

std::int64_t recordRangeStart(std::uint32_t tableNo)
{
    return tableBlock(tableNo) + 1;
}

[[noreturn]] void raise(ErrorCode code, const std::string& message)
{
    throw EDBEngineError(code, message);
}

void checkTable(std::uint32_t tableNo)
{
    if (tableNo >= LockManager::tableLimit)
        raise(ErrorCode::InvalidRequest, "Table number " + std::to_string(tableNo) + " is out of the lock range.");
}

void checkRecord(std::uint32_t tableNo, std::int64_t id)
{
    checkTable(tableNo);
    if (id < 1 || id >= LockManager::idLimit)
        raise(ErrorCode::InvalidRequest, "Record identity " + std::to_string(id) + " is out of the lock range.");
}

struct Counted {
    OwnerId owner = 0;
    int count = 0;
};

struct UseCounts {
    int shared = 0;
    int exclusive = 0;
};

enum class KernelLock { None, Read, Write };

struct Use {
    std::map<OwnerId, UseCounts> holders;
    KernelLock kernel = KernelLock::None;

    KernelLock needed() const
    {
        KernelLock lock = KernelLock::None;
        for (const auto& [owner, counts] : holders) {
            if (counts.exclusive > 0)
                return KernelLock::Write;
            if (counts.shared > 0)
                lock = KernelLock::Read;
        }
        return lock;
    }
};

using RecordKey = std::pair<std::uint32_t, std::int64_t>;

struct LockFileState {
    explicit LockFileState(const std::filesystem::path& path) : file(path) {}

    OfdLockFile file;
    std::map<RecordKey, Counted> records; // one owner per record: others conflict
    std::map<std::uint32_t, Counted> tableWrites;
    std::map<std::int64_t, Use> uses; // by byte: table use and company use locks

    int keptOpen = 0; // by open databases: the file stays open while they are

    bool holdsNothing() const { return records.empty() && tableWrites.empty() && uses.empty(); }
    bool unused() const { return holdsNothing() && keptOpen == 0; }

    // Whether the path still names this file: one kept open while nothing was held on it may have
    // been removed or replaced since (a company deleted and made again).
    bool stillAt(const std::filesystem::path& path) const
    {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && st.st_dev == file.device() && st.st_ino == file.inode();
    }

    auto recordsOfTable(std::uint32_t tableNo)
    {
        return std::pair(records.lower_bound({tableNo, 0}), records.lower_bound({tableNo + 1, 0}));
    }

    // Drops a record holding; its byte stays locked while the table write lock covers it.
    void dropRecord(std::map<RecordKey, Counted>::iterator record)
    {
        const auto [tableNo, id] = record->first;
        records.erase(record);
        if (!tableWrites.contains(tableNo))
            file.unlock(recordByte(tableNo, id), 1);
    }

    // Drops a table write lock without a moment's gap over the records still held in the table:
    // only the stretches between them are unlocked.
    void dropTableWrite(std::uint32_t tableNo)
    {
        tableWrites.erase(tableNo);
        std::int64_t from = recordRangeStart(tableNo);
        for (auto [it, end] = recordsOfTable(tableNo); it != end; ++it) {
            const std::int64_t held = recordByte(tableNo, it->first.second);
            if (held > from)
                file.unlock(from, held - from);
            from = held + 1;
        }
        const std::int64_t rangeEnd = recordRangeStart(tableNo) + recordRangeLength;
        if (rangeEnd > from)
            file.unlock(from, rangeEnd - from);
    }

    // Brings the kernel lock of a use byte in line with its holders; lowering never conflicts.
    void syncUse(std::int64_t byte)
    {
        Use& use = uses.at(byte);
        const KernelLock needed = use.needed();
        if (needed == KernelLock::Read && use.kernel == KernelLock::Write)
            file.readLock(byte, 1);
        else if (needed == KernelLock::None && use.kernel != KernelLock::None)
            file.unlock(byte, 1);
        use.kernel = needed;
        if (use.holders.empty())
            uses.erase(byte);
    }
};

} // namespace

struct LockManager::State {
    std::atomic<OwnerId> nextOwner{1};
    // One state per file (device and inode), reached by each path it was asked for under; two
    // spellings of one path are two keys to the same state.
    std::map<std::pair<dev_t, ino_t>, std::unique_ptr<LockFileState>> files;
    std::map<std::string, LockFileState*, std::less<>> byPath;

    // Relative paths are keyed by the absolute path they stand for now.
    static std::string key(const std::filesystem::path& path)
    {
        return path.is_absolute() ? path.native() : std::filesystem::absolute(path).native();
    }

    LockFileState* find(const std::filesystem::path& path)
    {
        const auto it = path.is_absolute() ? byPath.find(std::string_view(path.native())) : byPath.find(key(path));
        return it == byPath.end() ? nullptr : it->second;
    }

    LockFileState& open(const std::filesystem::path& path)
    {
        if (LockFileState* known = find(path)) {
            if (!known->holdsNothing() || known->stillAt(path))
                return *known;
            byPath.erase(key(path)); // kept open but replaced: the databases keeping it let it go later
        }
        const std::string pathKey = key(path);
        auto opened = std::make_unique<LockFileState>(pathKey);
        auto& slot = files[{opened->file.device(), opened->file.inode()}];
        if (!slot)
            slot = std::move(opened); // else another path to a file already open: keep that one
        byPath[pathKey] = slot.get();
        return *slot;
    }

    // A lock file with no holdings that no open database keeps is closed, so that a later request
    // sees the file now at its path.
    void closeIfUnused(LockFileState& state)
    {
        if (!state.unused())
            return;
        std::erase_if(byPath, [&](const auto& entry) { return entry.second == &state; });
        files.erase({state.file.device(), state.file.inode()});
    }
};

namespace {

// Closes the lock file on the way out when the request left nothing held on it.
template <typename State>
class CloseIfUnused {
public:
    CloseIfUnused(State& state, LockFileState& file) : state_(state), file_(file) {}
    ~CloseIfUnused() { state_.closeIfUnused(file_); }
    CloseIfUnused(const CloseIfUnused&) = delete;
    CloseIfUnused& operator=(const CloseIfUnused&) = delete;

private:
    State& state_;
    LockFileState& file_;
};

} // namespace

LockManager::LockManager() : state_(std::make_unique<State>()), servers_(std::make_unique<ServerLockSessions>()) {}

LockManager::~LockManager() = default;

LockManager& LockManager::instance()
{
    static LockManager manager;
    return manager;
}

OwnerId LockManager::newOwnerId()
{
    return state_->nextOwner++;
}

void LockManager::addOwner(OwnerId owner, ConnectionSource source)
{
    servers_->addOwner(owner, std::move(source));
}

void LockManager::removeOwner(OwnerId owner)
{
    servers_->removeOwner(owner);
}

namespace {

using Need = ServerLockSessions::Need;

} // namespace

HeldLock LockManager::lockRecord(const LockFilePath& lockFile, std::uint32_t tableNo, std::int64_t id, OwnerId owner)
{
    checkRecord(tableNo, id);
    HeldLock held{HeldLock::Kind::Record, lockFile, tableNo, id, LockMode::Exclusive, owner};
    if (const auto server = servers_->find(lockFile.path(), owner, Need::Take)) {
        server->locks->lockRecord(server->schema, tableNo, id);
        held.onServer = true;
        return held;
    }
    std::lock_guard guard(mutex_);
    LockFileState& file = state_->open(lockFile.path());
    CloseIfUnused closer(*state_, file);
    if (const auto it = file.records.find({tableNo, id}); it != file.records.end()) {
        if (it->second.owner != owner)
            raiseRecordLocked(tableNo, id);
        ++it->second.count;
        return held;
    }
    const auto write = file.tableWrites.find(tableNo);
    if (write != file.tableWrites.end() && write->second.owner != owner)
        raiseRecordLocked(tableNo, id);
    // Under the owner's own table write lock the byte is locked already.
    if (write == file.tableWrites.end() && !file.file.writeLock(recordByte(tableNo, id), 1))
        raiseRecordLocked(tableNo, id);
    file.records[{tableNo, id}] = {owner, 1};
    return held;
}

void LockManager::unlockRecord(const std::filesystem::path& lockFile, std::uint32_t tableNo, std::int64_t id,
                               OwnerId owner)
{
    if (const auto server = servers_->find(lockFile, owner, Need::Give)) {
        if (server->locks)
            server->locks->unlockRecord(server->schema, tableNo, id);
        return;
    }
    std::lock_guard guard(mutex_);
    LockFileState* file = state_->find(lockFile);
    const auto it = file ? file->records.find({tableNo, id}) : decltype(file->records)::iterator{};
    if (!file || it == file->records.end() || it->second.owner != owner)
        raiseLockNotHeld();
    CloseIfUnused closer(*state_, *file);
    if (--it->second.count == 0)
        file->dropRecord(it);
}

bool LockManager::holdsRecord(const std::filesystem::path& lockFile, std::uint32_t tableNo, std::int64_t id,
                              OwnerId owner)
{
    if (const auto server = servers_->find(lockFile, owner, Need::Ask))
        return server->locks && server->locks->holdsRecord(server->schema, tableNo, id)
               && !servers_->companyUseLost(lockFile.parent_path(), owner);
    std::lock_guard guard(mutex_);
    const LockFileState* file = state_->find(lockFile);
    if (!file)
        return false;
    const auto it = file->records.find({tableNo, id});
    return it != file->records.end() && it->second.owner == owner;
}

RecordHold LockManager::recordHold(const std::filesystem::path& lockFile, std::uint32_t tableNo, std::int64_t id,
                                  OwnerId owner)
{
    if (const auto server = servers_->find(lockFile, owner, Need::Ask)) {
        const RecordHold hold = server->locks ? server->locks->recordHold(server->schema, tableNo, id) : RecordHold::None;
        // A company another workstation took for its use meanwhile (to create or delete it) takes
        // its records with it.
        if ((hold == RecordHold::Held || hold == RecordHold::HeldAgain)
            && servers_->companyUseLost(lockFile.parent_path(), owner))
            return RecordHold::Lost;
        return hold;
    }
    return holdsRecord(lockFile, tableNo, id, owner) ? RecordHold::Held : RecordHold::None;
}

bool LockManager::takeLostRecordAgain(const std::filesystem::path& lockFile, std::uint32_t tableNo, std::int64_t id,
                                      OwnerId owner)
{
    const auto server = servers_->find(lockFile, owner, Need::Ask);
    if (!server || !server->locks || servers_->companyUseLost(lockFile.parent_path(), owner))
        return false;
    return server->locks->takeLostRecordAgain(server->schema, tableNo, id);
}

bool LockManager::holdsServerRecords(OwnerId owner)
{
    return servers_->holdsRecords(owner);
}

void LockManager::takeAgain(const Connection& connection, PGconn* fresh)
{
    servers_->takeAgain(connection, fresh);
}

HeldLock LockManager::lockTableWrite(const LockFilePath& lockFile, std::uint32_t tableNo, OwnerId owner)
{
    checkTable(tableNo);
    HeldLock held{HeldLock::Kind::TableWrite, lockFile, tableNo, 0, LockMode::Exclusive, owner};
    if (const auto server = servers_->find(lockFile.path(), owner, Need::Take)) {
        server->locks->lockTableWrite(server->schema, tableNo);
        held.onServer = true;
        return held;
    }
    std::lock_guard guard(mutex_);
    LockFileState& file = state_->open(lockFile.path());
    CloseIfUnused closer(*state_, file);
    if (const auto it = file.tableWrites.find(tableNo); it != file.tableWrites.end()) {
        if (it->second.owner != owner)
            raiseTableLocked(tableNo);
        ++it->second.count;
        return held;
    }
    for (auto [it, end] = file.recordsOfTable(tableNo); it != end; ++it)
        if (it->second.owner != owner)
            raiseTableLocked(tableNo);
    if (!file.file.writeLock(recordRangeStart(tableNo), recordRangeLength))
        raiseTableLocked(tableNo);
    file.tableWrites[tableNo] = {owner, 1};
    return held;
}

void LockManager::unlockTableWrite(const std::filesystem::path& lockFile, std::uint32_t tableNo, OwnerId owner)
{
    if (const auto server = servers_->find(lockFile, owner, Need::Give)) {
        if (server->locks)
            server->locks->unlockTableWrite(server->schema, tableNo);
        return;
    }
    std::lock_guard guard(mutex_);
    LockFileState* file = state_->find(lockFile);
    const auto it = file ? file->tableWrites.find(tableNo) : decltype(file->tableWrites)::iterator{};
    if (!file || it == file->tableWrites.end() || it->second.owner != owner)
        raiseLockNotHeld();
    CloseIfUnused closer(*state_, *file);
    if (--it->second.count == 0)
        file->dropTableWrite(tableNo);
}

bool LockManager::holdsTableWrite(const std::filesystem::path& lockFile, std::uint32_t tableNo, OwnerId owner)
{
    if (const auto server = servers_->find(lockFile, owner, Need::Ask))
        return server->locks && server->locks->holdsTableWrite(server->schema, tableNo);
    std::lock_guard guard(mutex_);
    const LockFileState* file = state_->find(lockFile);
    if (!file)
        return false;
    const auto it = file->tableWrites.find(tableNo);
    return it != file->tableWrites.end() && it->second.owner == owner;
}

namespace {

void lockUse(LockFileState& file, std::int64_t byte, OwnerId owner, LockMode mode, const UseSubject& subject)
{
    Use& use = file.uses[byte];
    const KernelLock wanted = mode == LockMode::Exclusive ? KernelLock::Write : std::max(use.kernel, KernelLock::Read);
    try {
        for (const auto& [other, counts] : use.holders) {
            if (other == owner)
                continue;
            if (counts.exclusive > 0)
                raise(ErrorCode::TableInExclusiveUse, subject.exclusiveInUse);
            if (mode == LockMode::Exclusive && counts.shared > 0)
                raise(ErrorCode::TableLocked, subject.inUse);
        }
        if (wanted != use.kernel) {
            const bool taken = wanted == KernelLock::Write ? file.file.writeLock(byte, 1) : file.file.readLock(byte, 1);
            // Another process's shared use only blocks an exclusive request; its exclusive use blocks both.
            if (!taken && wanted == KernelLock::Write && !file.file.otherHoldsWriteLock(byte, 1))
                raise(ErrorCode::TableLocked, subject.inUse);
            if (!taken)
                raise(ErrorCode::TableInExclusiveUse, subject.exclusiveInUse);
        }
    } catch (...) {
        if (use.holders.empty())
            file.uses.erase(byte);
        throw;
    }
    use.kernel = wanted;
    auto& counts = use.holders[owner];
    ++(mode == LockMode::Exclusive ? counts.exclusive : counts.shared);
}

void unlockUse(LockFileState* file, std::int64_t byte, OwnerId owner, LockMode mode)
{
    const auto use = file ? file->uses.find(byte) : decltype(file->uses)::iterator{};
    if (!file || use == file->uses.end())
        raiseLockNotHeld();
    const auto holder = use->second.holders.find(owner);
    if (holder == use->second.holders.end())
        raiseLockNotHeld();
    int& count = mode == LockMode::Exclusive ? holder->second.exclusive : holder->second.shared;
    if (count == 0)
        raiseLockNotHeld();
    if (--count == 0 && holder->second.shared == 0 && holder->second.exclusive == 0)
        use->second.holders.erase(holder);
    file->syncUse(byte);
}

} // namespace

HeldLock LockManager::lockTableUse(const LockFilePath& lockFile, std::uint32_t tableNo, OwnerId owner, LockMode mode)
{
    checkTable(tableNo);
    HeldLock held{HeldLock::Kind::TableUse, lockFile, tableNo, 0, mode, owner};
    if (const auto server = servers_->find(lockFile.path(), owner, Need::Take)) {
        server->locks->lockTableUse(server->schema, tableNo, mode);
        held.onServer = true;
        return held;
    }
    std::lock_guard guard(mutex_);
    LockFileState& file = state_->open(lockFile.path());
    CloseIfUnused closer(*state_, file);
    lockUse(file, tableBlock(tableNo), owner, mode, tableSubject(tableNo));
    return held;
}

void LockManager::unlockTableUse(const std::filesystem::path& lockFile, std::uint32_t tableNo, OwnerId owner,
                                 LockMode mode)
{
    if (const auto server = servers_->find(lockFile, owner, Need::Give)) {
        if (server->locks)
            server->locks->unlockTableUse(server->schema, tableNo, mode);
        return;
    }
    std::lock_guard guard(mutex_);
    LockFileState* file = state_->find(lockFile);
    unlockUse(file, tableBlock(tableNo), owner, mode);
    state_->closeIfUnused(*file);
}

HeldLock LockManager::lockCompanyUse(const LockFilePath& dataRootLockFile, std::uint32_t companyNo, OwnerId owner,
                                     LockMode mode)
{
    HeldLock held{HeldLock::Kind::CompanyUse, dataRootLockFile, companyNo, 0, mode, owner};
    if (const auto server = servers_->find(dataRootLockFile.path(), owner, Need::Take)) {
        server->locks->lockCompanyUse(server->schema, companyNo, mode);
        held.onServer = true;
        return held;
    }
    std::lock_guard guard(mutex_);
    LockFileState& file = state_->open(dataRootLockFile.path());
    CloseIfUnused closer(*state_, file);
    lockUse(file, companyRegion + companyNo, owner, mode, companySubject(companyNo));
    return held;
}

void LockManager::unlockCompanyUse(const std::filesystem::path& dataRootLockFile, std::uint32_t companyNo,
                                   OwnerId owner, LockMode mode)
{
    if (const auto server = servers_->find(dataRootLockFile, owner, Need::Give)) {
        if (server->locks)
            server->locks->unlockCompanyUse(server->schema, companyNo, mode);
        return;
    }
    std::lock_guard guard(mutex_);
    LockFileState* file = state_->find(dataRootLockFile);
    unlockUse(file, companyRegion + companyNo, owner, mode);
    state_->closeIfUnused(*file);
}

LockManager::FileId LockManager::keepOpen(const std::filesystem::path& lockFile)
{
    std::lock_guard guard(mutex_);
    LockFileState& file = state_->open(lockFile);
    ++file.keptOpen;
    return {std::uint64_t(file.file.device()), std::uint64_t(file.file.inode())};
}

void LockManager::letClose(const FileId& id)
{
    std::lock_guard guard(mutex_);
    const auto it = state_->files.find({dev_t(id.first), ino_t(id.second)});
    if (it == state_->files.end() || it->second->keptOpen == 0)
        raiseLockNotHeld();
    LockFileState& file = *it->second;
    --file.keptOpen;
    state_->closeIfUnused(file);
}

namespace {

// A record byte a release gives back: its lock file, table and identity.
using DroppedRecord = std::tuple<LockFileState*, std::uint32_t, std::int64_t>;

// Whether this process holds no byte of the lock file strictly between two records' bytes: no
// record, no table write lock over a table from the first's to the second's, no use byte.
bool holdsNothingBetween(const LockFileState& file, RecordKey from, RecordKey to)
{
    const auto record = file.records.upper_bound(from);
    if (record != file.records.end() && record->first < to)
        return false;
    const auto write = file.tableWrites.lower_bound(from.first);
    if (write != file.tableWrites.end() && write->first <= to.first)
        return false;
    const auto use = file.uses.upper_bound(recordByte(from.first, from.second));
    return use == file.uses.end() || use->first >= recordByte(to.first, to.second);
}

// Gives back the bytes of the records dropped in as few requests as what is still held allows: a
// stretch from one dropped record to the next, in one table or across tables, that holds no byte
// of this process between them (the kernel's locks are the union of this process's holdings) goes
// back in one request.
void unlockDropped(std::vector<DroppedRecord>& dropped)
{
    std::sort(dropped.begin(), dropped.end());
    for (size_t first = 0; first < dropped.size();) {
        const auto [file, tableNo, from] = dropped[first];
        size_t last = first;
        while (last + 1 < dropped.size() && std::get<0>(dropped[last + 1]) == file
               && holdsNothingBetween(*file, {std::get<1>(dropped[last]), std::get<2>(dropped[last])},
                                      {std::get<1>(dropped[last + 1]), std::get<2>(dropped[last + 1])}))
            ++last;
        const std::int64_t start = recordByte(tableNo, from);
        file->file.unlock(start, recordByte(std::get<1>(dropped[last]), std::get<2>(dropped[last])) - start + 1);
        first = last + 1;
    }
}

} // namespace

void LockManager::releaseRecords(const std::vector<const HeldLock*>& records, std::exception_ptr& firstError)
{
    if (records.empty())
        return;
    std::lock_guard guard(mutex_);
    std::vector<DroppedRecord> dropped;
    dropped.reserve(records.size());
    std::vector<LockFileState*> files; // each stays open until its bytes are given back
    // Records of one lock file share its path: it is looked up once for them.
    const std::filesystem::path* lastPath = nullptr;
    LockFileState* lastFile = nullptr;
    for (auto lock = records.rbegin(); lock != records.rend(); ++lock) {
        try {
            const HeldLock& held = **lock;
            if (&held.lockFile.path() != lastPath) {
                lastPath = &held.lockFile.path();
                lastFile = state_->find(*lastPath);
            }
            LockFileState* file = lastFile;
            const auto it = file ? file->records.find({held.number, held.id}) : decltype(file->records)::iterator{};
            if (!file || it == file->records.end() || it->second.owner != held.owner)
                raiseLockNotHeld();
            if (std::find(files.begin(), files.end(), file) == files.end())
                files.push_back(file);
            if (--it->second.count > 0)
                continue;
            file->records.erase(it);
            // A byte under the table write lock stays locked with it.
            if (!file->tableWrites.contains(held.number))
                dropped.emplace_back(file, held.number, held.id);
        } catch (const EDBEngineError&) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    unlockDropped(dropped);
    for (LockFileState* file : files)
        state_->closeIfUnused(*file);
}

void LockManager::release(std::span<const HeldLock> locks)
{
    std::exception_ptr firstError;
    // The records held in lock files go back together, the others one at a time.
    std::vector<const HeldLock*> records;
    records.reserve(locks.size());
    for (const HeldLock& lock : locks)
        if (lock.kind == HeldLock::Kind::Record && !lock.onServer)
            records.push_back(&lock);
    releaseRecords(records, firstError);
    for (auto lock = locks.rbegin(); lock != locks.rend(); ++lock) {
        try {
            switch (lock->kind) {
            case HeldLock::Kind::Record:
                if (lock->onServer)
                    unlockRecord(lock->lockFile.path(), lock->number, lock->id, lock->owner);
                break;
            case HeldLock::Kind::TableUse:
                unlockTableUse(lock->lockFile.path(), lock->number, lock->owner, lock->mode);
                break;
            case HeldLock::Kind::TableWrite:
                unlockTableWrite(lock->lockFile.path(), lock->number, lock->owner);
                break;
            case HeldLock::Kind::CompanyUse:
                unlockCompanyUse(lock->lockFile.path(), lock->number, lock->owner, lock->mode);
                break;
            }
        } catch (const EDBEngineError&) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
}

void LockManager::releaseAll(OwnerId owner)
{
    servers_->releaseAll(owner);
    std::lock_guard guard(mutex_);
    std::vector<LockFileState*> files;
    for (auto& [id, file] : state_->files)
        files.push_back(file.get());
    for (LockFileState* file : files) {
        for (auto it = file->tableWrites.begin(); it != file->tableWrites.end();) {
            const auto tableNo = it++->first;
            if (file->tableWrites.at(tableNo).owner == owner)
                file->dropTableWrite(tableNo);
        }
        for (auto it = file->records.begin(); it != file->records.end();) {
            const auto record = it++;
            if (record->second.owner == owner)
                file->dropRecord(record);
        }
        for (auto it = file->uses.begin(); it != file->uses.end();) {
            const auto byte = it++->first;
            if (file->uses.at(byte).holders.erase(owner) > 0)
                file->syncUse(byte);
        }
        state_->closeIfUnused(*file);
    }
}

} // namespace tamdesk::db
