#pragma once
// PgLocks: the record, table and company locks of one owner's connection to the PostgreSQL server,
// as session-level advisory locks (LockKeys gives where each lives). A record lock lives from Edit
// to Post, outside any transaction, so a transaction's lock would not do; a session's lock also
// goes when its connection ends, so the server frees every lock of a workstation that dies.
//
// Semantics are those of the LockManager's lock files: no request waits (pg_try_advisory_lock), a
// conflict raises RecordLocked, TableLocked or TableInExclusiveUse as there, the connection never
// conflicts with itself and takes a lock again counted, and releasing a lock it does not hold
// raises InvalidRequest. Each owner has its connection, so two owners of one process conflict as
// two processes do.
//
// What the connection holds is kept here as well, with counts, so that a question ("does this
// owner hold the record?") or a lock taken again needs no trip to the server; the server sees
// only the first take and the last release of each key. A connection that dropped raises
// ConnectionLost on the next request: its locks are gone with it. When the owner's connection is
// made again, every lock is taken again on the new one (takeAgain); a lock another workstation
// took meanwhile is lost: no longer held, it is given back without a word, and a record's says so
// (RecordHold::Lost), as a record taken again says that it may have been written in between. A
// record's intent share is counted with the record: held while it is, lost with it.
#include "db/LockErrors.h"
#include "db/LockKeys.h"
#include "db/LockManager.h"

#include <libpq-fe.h>

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tamdesk::db {

class PgLocks {
public:
    // The connection stays the caller's; it must outlive this object.
    explicit PgLocks(PGconn* connection);
    PgLocks(const PgLocks&) = delete;
    PgLocks& operator=(const PgLocks&) = delete;

    // Tables are named by their folder's schema and their stable number in the folder.
    void lockRecord(const std::string& schema, std::uint32_t tableNo, std::int64_t id);
    void unlockRecord(const std::string& schema, std::uint32_t tableNo, std::int64_t id);
    bool holdsRecord(const std::string& schema, std::uint32_t tableNo, std::int64_t id) const;
    RecordHold recordHold(const std::string& schema, std::uint32_t tableNo, std::int64_t id) const;
    // Takes a record lost when the connection was made again once more, now that whoever took it
    // may have let it go (HeldAgain from then on); false while the server refuses it, or when its
    // table's use was lost with it. True for a record held.
    bool takeLostRecordAgain(const std::string& schema, std::uint32_t tableNo, std::int64_t id);

    void lockTableUse(const std::string& schema, std::uint32_t tableNo, LockMode mode);
    void unlockTableUse(const std::string& schema, std::uint32_t tableNo, LockMode mode);

    void lockTableWrite(const std::string& schema, std::uint32_t tableNo);
    void unlockTableWrite(const std::string& schema, std::uint32_t tableNo);
    bool holdsTableWrite(const std::string& schema, std::uint32_t tableNo) const;

    // Company use locks live with the data root: `dataRootSchema` is its schema.
    void lockCompanyUse(const std::string& dataRootSchema, std::uint32_t companyNo, LockMode mode);
    void unlockCompanyUse(const std::string& dataRootSchema, std::uint32_t companyNo, LockMode mode);

    // Whether any record lock is held (on a dropped connection: until it is taken again).
    bool holdsAnyRecord() const;

    // Whether the connection holds the company's use (either mode), or held it and lost it when it
    // was made again: the company's records are then lost too (ServerLockSessions::companyUseLost).
    bool holdsCompanyUse(const std::string& dataRootSchema, std::uint32_t companyNo) const;
    bool lostCompanyUse(const std::string& dataRootSchema, std::uint32_t companyNo) const;

    // Gives back every lock of the connection at once (nothing to do when it has dropped: the
    // server let them go then).
    void unlockAll();

    // When the connection was made again (`connection` is the new one, which the caller keeps from
    // then on): takes every held lock again on it, the records last; one the server refuses now is
    // lost, and so is every record of a table whose use lock is lost. Raises as any request when the
    // new connection fails meanwhile, and then keeps the old.
    void takeAgain(PGconn* connection);

private:
    struct Counts {
        int shared = 0;
        int exclusive = 0;
        int& of(LockMode mode) { return mode == LockMode::Exclusive ? exclusive : shared; }
    };
    struct Step {
        AdvisoryKey key;
        LockMode mode;
    };

    std::int32_t tableNumber(const std::string& schema, std::int64_t tableNo);
    std::int32_t knownTableNumber(const std::string& schema, std::int64_t tableNo) const; // 0 when never locked
    // Takes the keys, all or none (false when the server refuses one).
    bool take(std::span<const Step> steps);
    // Gives back one lock's keys (InvalidRequest when one is not held; then gives none).
    void give(std::span<const Step> steps);
    bool holds(AdvisoryKey key, LockMode mode) const;
    bool lost(AdvisoryKey key, LockMode mode) const;
    bool callServer(const std::vector<Step>& steps, bool taking);
    void lockUse(AdvisoryKey key, LockMode mode, const UseSubject& subject);

    PGconn* connection_;
    std::set<std::string> prepared_; // the statements prepared on the connection
    std::map<AdvisoryKey, Counts> held_;
    // Locks refused when taken again on a new connection, with the counts still to be given back.
    std::map<AdvisoryKey, Counts> lost_;
    // Records taken again on a new connection, until they are given back.
    std::set<AdvisoryKey> heldAgain_;
    std::map<std::pair<std::string, std::int64_t>, std::int32_t> tableNumbers_;
};

} // namespace tamdesk::db
