#pragma once
// StatementCache (internal): a connection's compiled statements, kept by their text for reuse; the
// least recently used goes first once the cache is full. A cached statement compiled on a session
// that ended is stale: the connection clears the cache as it stands on another one.
// Most texts asked for are kept by their callers (a table's insert, its keyed reads), asked for
// again and again from the same string: the entry found last for a string's address is tried first,
// and taken when its text is the one asked for, without hashing the text. The address of a string
// since changed, or freed and made again holding another text, is stale: its text differs from the
// entry's, and the text is looked up as any other.
#include "db/Statement.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace tamdesk::db {

class StatementCache {
public:
    static constexpr std::size_t Size = 200;

    // Compiles a statement as the storage does; `keep`: it stays in the cache, for long use.
    using Compile = std::function<std::shared_ptr<PreparedStatement>(const std::string& sql, bool keep)>;
    explicit StatementCache(Compile compile) : compile_(std::move(compile)) {}

    // Cached by text; while the cached one is in use (a nested read of the same text), a fresh one.
    Statement prepare(const std::string& sql);
    void clear();
    std::size_t size() const { return statements_.size(); }

private:
    Compile compile_;
    using CachedStatement = std::pair<std::string, std::shared_ptr<PreparedStatement>>;
    using Entry = std::list<CachedStatement>::iterator;
    Statement use(Entry entry);

    std::list<CachedStatement> recentStatements_; // most recently used first
    std::unordered_map<std::string, Entry> statements_;
    // The entry found last for a string's address, in a slot of its own among a few by that address
    // (a string met since in the same slot takes it over); all emptied whenever an entry goes.
    struct Remembered {
        const std::string* text = nullptr;
        Entry entry;
    };
    std::array<Remembered, 64> byAddress_{};
    Remembered& slotOf(const std::string& sql)
    {
        return byAddress_[reinterpret_cast<std::uintptr_t>(&sql) / alignof(std::string) % byAddress_.size()];
    }
};

} // namespace tamdesk::db
