#pragma once
// Transaction: RAII over one transaction level of a Database. It says when it is made what it
// writes (the shared file by default: it then begins with the file's write lock). It owns its
// level: commit() and rollback() end this level only; rolling back an enclosing level ends it too
// (its commit then raises), and committing it while a level made inside it is still open raises.
// Rolls back unless committed, so an early return or an exception never leaves half a posting
// written, in whatever order the levels are destroyed.
#include "db/Database.h"

namespace tamdesk::db {

class Transaction {
public:
    explicit Transaction(Database& db, TransactionWrites writes = TransactionWrites::SharedFile)
        : db_(db), level_(db.beginLevel(writes))
    {
    }
    ~Transaction()
    {
        if (!done_) {
            try {
                db_.rollbackLevel(level_);
            } catch (...) {
                // A failed rollback during unwinding must not terminate; SQLite has undone the
                // transaction if the connection is still usable.
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // A commit that raises leaves the level to the destructor's rollback (a no-op once ended).
    void commit()
    {
        db_.commitLevel(level_);
        done_ = true;
    }
    void rollback()
    {
        done_ = true;
        db_.rollbackLevel(level_);
    }

private:
    Database& db_;
    Database::LevelId level_;
    bool done_ = false;
};

} // namespace tamdesk::db
