#pragma once
// Transaction: RAII over Database::startTransaction. Rolls back unless commit() was called, so an
// early return or an exception never leaves half a posting written.
#include "db/Database.h"

namespace tamdesk::db {

class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.startTransaction(); }
    ~Transaction()
    {
        if (!done_) {
            try {
                db_.rollback();
            } catch (...) {
                // A failed rollback during unwinding must not terminate; SQLite has undone the
                // transaction if the connection is still usable.
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit()
    {
        done_ = true;
        db_.commit();
    }
    void rollback()
    {
        done_ = true;
        db_.rollback();
    }

private:
    Database& db_;
    bool done_ = false;
};

} // namespace tamdesk::db
