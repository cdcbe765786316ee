#include "db/StatementCache.h"

namespace tamdesk::db {

void StatementCache::clear()
{
    byAddress_.fill({});
    statements_.clear();
    recentStatements_.clear();
}

Statement StatementCache::prepare(const std::string& sql)
{
    Remembered& remembered = slotOf(sql);
    if (remembered.text == &sql && remembered.entry->first == sql)
        return use(remembered.entry);
    const auto found = statements_.find(sql);
    if (found != statements_.end()) {
        remembered = {&sql, found->second};
        return use(found->second);
    }
    auto made = compile_(sql, true);
    recentStatements_.emplace_front(sql, made);
    statements_.emplace(sql, recentStatements_.begin());
    if (recentStatements_.size() > Size) {
        byAddress_.fill({});
        statements_.erase(recentStatements_.back().first);
        recentStatements_.pop_back();
    }
    return Statement(std::move(made));
}

// The entry becomes the most recently used; while its statement is in use (a nested read of the
// same text), a fresh one.
Statement StatementCache::use(Entry entry)
{
    recentStatements_.splice(recentStatements_.begin(), recentStatements_, entry);
    auto& cached = entry->second;
    if (cached.use_count() > 1)
        return Statement(compile_(entry->first, false));
    return Statement(cached);
}

} // namespace tamdesk::db
