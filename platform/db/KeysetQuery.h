#pragma once
// KeysetQuery (internal): the SQL of a table dataset's windows in the order of one index. A window
// is fetched by key: rows after (or before) a row are those with the same key and a larger (or
// smaller) identity, then those with a larger (or smaller) key, as two legs joined by UNION ALL so
// that SQLite seeks on both instead of rescanning a group of equal keys. Rows with equal keys are
// ordered by their identity. Every value is bound; the LIMIT is the last parameter. On SQLite the
// legs are also given apart, to be read one after the other: SQLite copies every value of every
// row that comes through a UNION ALL of ordered legs, where a leg read on its own hands its
// values straight from the page.
#include "db/Catalogue.h"
#include "db/Table.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tamdesk::db {

struct Sql {
    std::string text;
    std::vector<Value> binds;
    // The same rows as legs read in turn, each to the end or until the window is full (SQLite
    // only); empty when the statement above is read as it stands.
    std::vector<Sql> legs;
};

class KeysetQuery {
public:
    // `indexName` empty: the primary index (or the identity alone for a table without one).
    KeysetQuery(std::shared_ptr<const TableInfo> info, const std::string& indexName);

    const std::vector<int>& keyFields() const { return keyFields_; }

    // Rows visible to the dataset: leading key fields equal to `equal` (master link) and leading
    // key fields within [low, high] (range), each optional.
    void setScope(std::vector<Value> equal, std::optional<std::vector<Value>> low,
                  std::optional<std::vector<Value>> high);

    // Windows in index order, restricted to the scope and to an optional extra condition.
    Sql first(int limit, const Sql& extra = {}) const;
    Sql last(int limit, const Sql& extra = {}) const; // nearest to the end first
    Sql after(const Row& row, int limit, const Sql& extra = {}, bool inclusive = false) const;
    Sql before(const Row& row, int limit, const Sql& extra = {}) const; // nearest first
    Sql count() const;
    Sql identityAt(std::int64_t position) const; // the identity of the row at that position

    // Extra conditions: leading key fields equal to, or at or after, `prefix`.
    Sql prefixEqual(const std::vector<Value>& prefix) const;
    Sql prefixAtOrAfter(const std::vector<Value>& prefix) const;
    // The first window of the scope's rows whose leading key fields equal `prefix`: the same as
    // first(limit, prefixEqual(prefix)). A search is made key after key, and the text depends only
    // on which values are blank, so it is made once per such shape and bound with the new values.
    Sql firstEqual(const std::vector<Value>& prefix, int limit) const;
    // Fields matching values: (field, value, case-insensitive, text prefix) each.
    struct Match {
        int field;
        Value value;
        bool caseInsensitive;
        bool partial;
    };
    Sql matching(const std::vector<Match>& matches) const;

private:
    enum class Cmp { After, AtOrAfter, Before, AtOrBefore, Equal };
    enum class ScopeEnd { None, Start, End }; // a range end written as a filter only
    enum class Seek { Always, RowValueOnly, Never }; // which forms of a comparison SQLite may seek on
    // With the index's collation; a column that is not `seekable` only filters.
    std::string column(int keyPosition, bool seekable = true) const;
    Value keyValue(int keyPosition, const Value& v) const;
    void compare(Sql& sql, int count, Cmp cmp, const std::vector<Value>& values, Seek seek = Seek::Always) const;
    // `fromRow`: a leg of a window that goes on from a row, which seeks from that row's key.
    Sql select(const Sql& condition, const Sql& extra, bool reverse, int limit, bool fromRow = false) const;
    Sql beyond(const Row& row, int limit, const Sql& extra, bool forward, bool inclusive) const;
    void appendScope(Sql& sql, ScopeEnd filterOnly = ScopeEnd::None) const;
    void appendLeadingBounds(Sql& sql, ScopeEnd filterOnly) const;
    std::string order(bool reverse) const;

    std::shared_ptr<const TableInfo> info_;
    std::vector<int> keyFields_;
    bool caseInsensitive_ = false;
    bool descending_ = false;
    std::string table_;
    std::string columns_;
    std::vector<Value> equal_;
    std::optional<std::vector<Value>> low_, high_;
    // firstEqual's statements by the blanks of the prefix ('n' for each blank value, '-' for the
    // others), made with the scope of the time: cleared when the scope changes.
    mutable std::unordered_map<std::string, Sql> firstEqual_;
};

} // namespace tamdesk::db
