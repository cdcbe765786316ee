/*
 * Holds weak handles to the forward reads it opens, so that cutForward can reach any read still
 * held without keeping one alive. It also keeps a list of table names, with repeats allowed, that
 * readingRows checks.
 */
#include "db/OpenReads.h"

#include <algorithm>

namespace tamdesk::db {

std::shared_ptr<OpenReads::ForwardRead> OpenReads::openForward(const std::string& sql)
{
    // Drops handles whose datasets have let go, so the list does not grow with every read opened.
    std::erase_if(forwardReads_, [](const auto& read) { return read.expired(); });
    auto read = std::make_shared<ForwardRead>();
    // Compiled with false, so the statement belongs to this read alone and is not a cached one.
    read->statement = storage_.compile(sql, false);
    forwardReads_.push_back(read);
    return read;
}

void OpenReads::cutForward()
{
    for (const auto& weak : forwardReads_)
        if (const auto read = weak.lock(); read && !read->cut) {
            read->statement->reset();
            read->cut = true;
        }
    // After the loop every entry is either expired or cut, so none needs keeping.
    forwardReads_.clear();
}

void OpenReads::stopReadingRows(const std::string& table)
{
    // Erases the first matching name only: a table named by two reads stays listed until both
    // stop.
    tablesBeingRead_.erase(std::find(tablesBeingRead_.begin(), tablesBeingRead_.end(), table));
}

bool OpenReads::readingRows(const std::string& table) const
{
    return std::find(tablesBeingRead_.begin(), tablesBeingRead_.end(), table) != tablesBeingRead_.end();
}

} // namespace tamdesk::db
