#pragma once
// StatementCache (internal): a connection's compiled statements, kept by their text for reuse; the
// least recently used goes first once the cache is full. A cached statement compiled on a session
// that ended is stale: the connection clears the cache as it stands on another one.
#include "db/Statement.h"

#include <cstddef>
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
    std::list<CachedStatement> recentStatements_; // most recently used first
    std::unordered_map<std::string, std::list<CachedStatement>::iterator> statements_;
};

} // namespace tamdesk::db
