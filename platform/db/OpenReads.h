#pragma once
// OpenReads (internal): the reads a connection has open between calls. A query read straight from
// its statement by a forward-only dataset: the statement (never a cached one) holds its read
// snapshot until the dataset has read it to the end or lets go. A write or a write transaction
// beginning on the connection first ends every such read (resets its statement and marks it cut),
// since SQLite cannot move a connection's older snapshot on to write and the read must not see the
// connection's own writes. And the tables whose rows a read is handing out one at a time
// (Table::forEachByKeyPrefix), each named once per such read while it lasts: a write of their rows
// must wait for its end.
#include "db/StorageDriver.h"

#include <memory>
#include <string>
#include <vector>

namespace tamdesk::db {

class OpenReads {
public:
    explicit OpenReads(StorageDriver& storage) : storage_(storage) {}

    struct ForwardRead {
        std::shared_ptr<PreparedStatement> statement;
        bool cut = false;
    };
    std::shared_ptr<ForwardRead> openForward(const std::string& sql);
    // Ends every forward read still open, before the connection writes.
    void cutForward();

    void startReadingRows(const std::string& table) { tablesBeingRead_.push_back(table); }
    void stopReadingRows(const std::string& table);
    bool readingRows(const std::string& table) const;

private:
    StorageDriver& storage_;
    std::vector<std::weak_ptr<ForwardRead>> forwardReads_; // the open ones, and some ended
    std::vector<std::string> tablesBeingRead_;
};

} // namespace tamdesk::db
