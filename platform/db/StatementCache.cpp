#include "db/StatementCache.h"

namespace tamdesk::db {

void StatementCache::clear()
{
    statements_.clear();
    recentStatements_.clear();
}

Statement StatementCache::prepare(const std::string& sql)
{
    const auto found = statements_.find(sql);
    if (found != statements_.end()) {
        recentStatements_.splice(recentStatements_.begin(), recentStatements_, found->second);
        auto& cached = found->second->second;
        if (cached.use_count() > 1)
            return Statement(compile_(sql, false));
        return Statement(cached);
    }
    auto made = compile_(sql, true);
    recentStatements_.emplace_front(sql, made);
    statements_.emplace(sql, recentStatements_.begin());
    if (recentStatements_.size() > Size) {
        statements_.erase(recentStatements_.back().first);
        recentStatements_.pop_back();
    }
    return Statement(std::move(made));
}

} // namespace tamdesk::db
