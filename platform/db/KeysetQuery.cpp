#include "db/KeysetQuery.h"

#include "core/Error.h"
#include "db/SqlDialect.h"
#include "db/SqlNames.h"

namespace tamdesk::db {

namespace {

const std::string Id = quotedName(IdentityColumn);

void appendAnd(Sql& sql, const std::string& condition)
{
    sql.text += sql.text.empty() ? condition : " AND " + condition;
}

} // namespace

KeysetQuery::KeysetQuery(std::shared_ptr<const TableInfo> info, const std::string& indexName)
    : info_(std::move(info))
{
    const auto& def = info_->definition;
    std::vector<std::string> fields = def.primaryKey;
    if (!indexName.empty()) {
        const IndexDef* found = nullptr;
        for (const auto& index : def.indexes)
            if (sameName(index.name, indexName))
                found = &index;
        if (!found && !(sameName(indexName, "primary") && !def.primaryKey.empty()))
            throw EDBEngineError(ErrorCode::InvalidRequest,
                                 "Index not found: " + indexName + ". Table: " + def.name);
        if (found) {
            fields = found->fields;
            caseInsensitive_ = found->caseInsensitive;
            descending_ = found->descending;
        }
    }
    for (const auto& name : fields)
        keyFields_.push_back(info_->fieldIndex(name));
    table_ = info_->qualified;
    columns_ = Id;
    for (const auto& field : def.fields)
        columns_ += ", " + info_->dialect->fieldColumn(field.name);
}

void KeysetQuery::setScope(std::vector<Value> equal, std::optional<std::vector<Value>> low,
                           std::optional<std::vector<Value>> high)
{
    const auto tooLong = [&](const std::vector<Value>& values) { return values.size() > keyFields_.size(); };
    if (tooLong(equal) || (low && tooLong(*low)) || (high && tooLong(*high)))
        throw EDBEngineError(ErrorCode::InvalidRequest,
                             "More key values than index fields. Table: " + info_->definition.name);
    firstEqual_.clear();
    equal_ = std::move(equal);
    low_ = std::move(low);
    high_ = std::move(high);
    // A range from a key to the same key is those keys: as an equality of the leading fields every
    // window seeks straight to them. As two bounds, the end, spelled out field by field for blanks,
    // would only filter, and each window would read from the first row of the leading field's value.
    if (equal_.empty() && low_ && high_ && *low_ == *high_) {
        equal_ = std::move(*low_);
        low_.reset();
        high_.reset();
    }
}

std::string KeysetQuery::column(int keyPosition, bool seekable) const
{
    const auto& field = info_->definition.fields[size_t(keyFields_[size_t(keyPosition)])];
    return seekable ? info_->dialect->keyColumn(field, caseInsensitive_)
                    : info_->dialect->filterColumn(field, caseInsensitive_);
}

Value KeysetQuery::keyValue(int keyPosition, const Value& v) const
{
    const auto& field = info_->definition.fields[size_t(keyFields_[size_t(keyPosition)])];
    const Value stored = storedValue(field, v);
    return info_->dialect->keyValue(field, caseInsensitive_, stored);
}

// Appends the comparison of the first `count` key fields with `values` in the index's order.
// Without blanks in an ascending index, a row value comparison lets SQLite seek; otherwise the
// comparison is spelled out field by field, with blanks (null) sorting first in ascending order
// and last in descending order.
void KeysetQuery::compare(Sql& sql, int count, Cmp cmp, const std::vector<Value>& values, Seek seek) const
{
    std::vector<Value> keys;
    bool anyNull = false;
    for (int i = 0; i < count; ++i) {
        keys.push_back(keyValue(i, values[size_t(i)]));
        anyNull = anyNull || keys.back().isNull();
    }
    if (count == 0)
        return;
    // The row value form seeks, but a blank compares as unknown there: it serves only where blanks
    // cannot belong to the result.
    const bool blanksExcluded = !descending_ && (cmp == Cmp::After || cmp == Cmp::AtOrAfter);
    const bool rowValue = !anyNull && (blanksExcluded || cmp == Cmp::Equal);
    const bool seekable = seek == Seek::Always || (seek == Seek::RowValueOnly && rowValue);
    const auto column = [&](int keyPosition) { return this->column(keyPosition, seekable); };
    if (rowValue) {
        static const char* ops[] = {" > ", " >= ", " < ", " <= ", " = "};
        std::string left, right;
        for (int i = 0; i < count; ++i) {
            left += (i ? ", " : "") + column(i);
            right += i ? ", ?" : "?";
        }
        appendAnd(sql, count == 1 ? left + ops[int(cmp)] + "?" : "(" + left + ")" + ops[int(cmp)] + "(" + right + ")");
        sql.binds.insert(sql.binds.end(), keys.begin(), keys.end());
        return;
    }
    std::vector<Value> binds;
    auto equal = [&](int i) {
        if (keys[size_t(i)].isNull())
            return column(i) + " IS NULL";
        binds.push_back(keys[size_t(i)]);
        return column(i) + " = ?";
    };
    // Strictly later (or earlier) in index order on field i alone.
    auto beyond = [&](int i, bool later) -> std::string {
        const bool nullsFirst = !descending_;
        const bool towardsNulls = later != nullsFirst;
        if (keys[size_t(i)].isNull())
            return towardsNulls ? "1 = 0" : column(i) + " IS NOT NULL";
        binds.push_back(keys[size_t(i)]);
        const bool greater = later != descending_;
        const std::string test = column(i) + (greater ? " > ?" : " < ?");
        return towardsNulls ? "(" + test + " OR " + column(i) + " IS NULL)" : test;
    };
    std::string text;
    if (cmp == Cmp::Equal) {
        for (int i = 0; i < count; ++i)
            text += (i ? " AND " : "") + equal(i);
    } else {
        const bool later = cmp == Cmp::After || cmp == Cmp::AtOrAfter;
        for (int i = 0; i < count; ++i) {
            std::string term;
            for (int j = 0; j < i; ++j)
                term += equal(j) + " AND ";
            text += (i ? " OR (" : "(") + term + beyond(i, later) + ")";
        }
        if (cmp == Cmp::AtOrAfter || cmp == Cmp::AtOrBefore) {
            std::string all;
            for (int i = 0; i < count; ++i)
                all += (i ? " AND " : "") + equal(i);
            text += " OR (" + all + ")";
        }
    }
    appendAnd(sql, "(" + text + ")");
    sql.binds.insert(sql.binds.end(), binds.begin(), binds.end());
}

// The range ends only filter where they are spelled out field by field: such a disjunction is
// one SQLite answers by collecting and sorting every row of the range, once per window, so a scan
// would take quadratic time. SQLite seeks on the row value form and on the leading bounds instead.
// A window that goes on from a row seeks from that row's key: SQLite seeks on one bound per side
// and cannot tell which of two is the nearer, so the range end on the side the window comes from
// (`filterOnly`) only filters too, or every window would seek from the range's start again.
void KeysetQuery::appendScope(Sql& sql, ScopeEnd filterOnly) const
{
    compare(sql, int(equal_.size()), Cmp::Equal, equal_);
    if (low_)
        compare(sql, int(low_->size()), Cmp::AtOrAfter, *low_,
                filterOnly == ScopeEnd::Start ? Seek::Never : Seek::RowValueOnly);
    if (high_)
        compare(sql, int(high_->size()), Cmp::AtOrBefore, *high_,
                filterOnly == ScopeEnd::End ? Seek::Never : Seek::RowValueOnly);
    appendLeadingBounds(sql, filterOnly);
}

// A range end spelled out field by field (for blanks) gives SQLite nothing to seek on. The same
// end on the leading key field alone is implied wherever that field cannot be blank within the
// scope; it is added as a plain comparison, which SQLite seeks on and stops at.
void KeysetQuery::appendLeadingBounds(Sql& sql, ScopeEnd filterOnly) const
{
    const auto leading = [&](const std::optional<std::vector<Value>>& end) -> std::optional<Value> {
        if (!end || end->empty())
            return std::nullopt;
        Value value = keyValue(0, end->front());
        return value.isNull() ? std::nullopt : std::optional(value);
    };
    const auto low = leading(low_), high = leading(high_);
    // Blanks sort first in an ascending index and last in a descending one: a range end on their
    // side lets them in, an end on the other side keeps them out.
    const auto blanksSide = descending_ ? high : low;
    const bool blanksOut = blanksSide || (!equal_.empty() && !keyValue(0, equal_.front()).isNull());
    const auto bound = [&](const Value& value, bool atMost, bool seekable) {
        appendAnd(sql, column(0, seekable) + (atMost ? " <= ?" : " >= ?"));
        sql.binds.push_back(value);
    };
    if (low && (blanksOut || !descending_))
        bound(*low, descending_, filterOnly != ScopeEnd::Start);
    if (high && (blanksOut || descending_))
        bound(*high, !descending_, filterOnly != ScopeEnd::End);
}

std::string KeysetQuery::order(bool reverse) const
{
    std::string text;
    const bool descending = descending_ != reverse;
    for (size_t i = 0; i < keyFields_.size(); ++i)
        text += column(int(i)) + info_->dialect->keyDirection(descending) + ", ";
    return text + Id + (reverse ? " DESC" : "");
}

// SELECT of the window rows within the scope that meet `condition` and `extra`.
Sql KeysetQuery::select(const Sql& condition, const Sql& extra, bool reverse, int limit, bool fromRow) const
{
    Sql where;
    appendScope(where, !fromRow ? ScopeEnd::None : reverse ? ScopeEnd::End : ScopeEnd::Start);
    for (const Sql* part : {&condition, &extra})
        if (!part->text.empty()) {
            appendAnd(where, part->text);
            where.binds.insert(where.binds.end(), part->binds.begin(), part->binds.end());
        }
    where.binds.push_back(Value(limit));
    return {"SELECT " + columns_ + " FROM " + table_ + (where.text.empty() ? "" : " WHERE " + where.text)
                + " ORDER BY " + order(reverse) + " LIMIT ?",
            std::move(where.binds), {}};
}

Sql KeysetQuery::first(int limit, const Sql& extra) const
{
    return select({}, extra, false, limit);
}

Sql KeysetQuery::last(int limit, const Sql& extra) const
{
    return select({}, extra, true, limit);
}

Sql KeysetQuery::after(const Row& row, int limit, const Sql& extra, bool inclusive) const
{
    return beyond(row, limit, extra, true, inclusive);
}

Sql KeysetQuery::before(const Row& row, int limit, const Sql& extra) const
{
    return beyond(row, limit, extra, false, false);
}

// The rows beyond `row` in scan direction, in order, as UNION ALL of legs that SQLite each answers
// with one seek: the same key with an identity beyond, then, from the last key field to the first
// the scope leaves free, the same leading fields with field i beyond. Blanks (null) sort first in
// an ascending index and last in a descending one, so where the scan goes towards them they form a
// leg of their own.
Sql KeysetQuery::beyond(const Row& row, int limit, const Sql& extra, bool forward, bool inclusive) const
{
    const int n = int(keyFields_.size());
    std::vector<Value> key;
    for (int i = 0; i < n; ++i)
        key.push_back(keyValue(i, row.values[size_t(keyFields_[size_t(i)])]));
    const bool reverse = !forward;
    std::vector<Sql> legs;
    Sql same;
    compare(same, n, Cmp::Equal, key);
    appendAnd(same, Id + (forward ? (inclusive ? " >= ?" : " > ?") : " < ?"));
    same.binds.push_back(Value(row.id));
    legs.push_back(select(same, extra, reverse, limit, true));
    const bool towardsNulls = forward == descending_;
    const bool greater = forward != descending_;
    // The leading fields the scope holds equal are the same in every row of it: no leg goes beyond
    // them (such a leg finds nothing, and SQLite may answer it by reading every row that follows).
    for (int i = n - 1; i >= int(equal_.size()); --i) {
        Sql prefix;
        compare(prefix, i, Cmp::Equal, key);
        if (key[size_t(i)].isNull()) {
            if (towardsNulls)
                continue;
            Sql leg = prefix;
            appendAnd(leg, column(i) + " IS NOT NULL");
            legs.push_back(select(leg, extra, reverse, limit, true));
            continue;
        }
        Sql leg = prefix;
        appendAnd(leg, column(i) + (greater ? " > ?" : " < ?"));
        leg.binds.push_back(key[size_t(i)]);
        legs.push_back(select(leg, extra, reverse, limit, true));
        if (towardsNulls) {
            Sql blanks = prefix;
            appendAnd(blanks, column(i) + " IS NULL");
            legs.push_back(select(blanks, extra, reverse, limit, true));
        }
    }
    if (legs.size() == 1)
        return legs.front();
    Sql all;
    for (auto& leg : legs) {
        all.text += (all.text.empty() ? "SELECT * FROM (" : " UNION ALL SELECT * FROM (") + leg.text + ") AS leg"
            + std::to_string(&leg - legs.data());
        all.binds.insert(all.binds.end(), leg.binds.begin(), leg.binds.end());
    }
    // A window filled by the first legs reads nothing of the others: the server would otherwise
    // read every leg to its limit (SQLite stops by itself once the caller stops stepping).
    if (info_->dialect->unionReadsEveryLeg()) {
        all.text += " LIMIT ?";
        all.binds.push_back(Value(limit));
    } else {
        all.legs = std::move(legs);
    }
    return all;
}

Sql KeysetQuery::prefixEqual(const std::vector<Value>& prefix) const
{
    Sql condition;
    compare(condition, int(std::min(prefix.size(), keyFields_.size())), Cmp::Equal, prefix);
    return condition;
}

Sql KeysetQuery::prefixAtOrAfter(const std::vector<Value>& prefix) const
{
    Sql condition;
    compare(condition, int(std::min(prefix.size(), keyFields_.size())), Cmp::AtOrAfter, prefix);
    return condition;
}

Sql KeysetQuery::firstEqual(const std::vector<Value>& prefix, int limit) const
{
    const size_t count = std::min(prefix.size(), keyFields_.size());
    std::string shape(count, '-');
    std::vector<Value> keys; // what the comparison binds: the values that are not blank, in order
    keys.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        Value key = keyValue(int(i), prefix[i]);
        if (key.isNull())
            shape[i] = 'n';
        else
            keys.push_back(std::move(key));
    }
    auto [made, isNew] = firstEqual_.try_emplace(std::move(shape));
    if (isNew)
        made->second = first(limit, prefixEqual(prefix));
    // The statement binds the scope's values, then the prefix's, then the limit.
    Sql sql{made->second.text, made->second.binds, {}};
    if (sql.binds.size() < keys.size() + 1)
        throw EDBEngineError(ErrorCode::InvalidRequest, "A search's statement lacks its values. Table: "
                                                            + info_->definition.name);
    std::move(keys.begin(), keys.end(), sql.binds.end() - 1 - std::ptrdiff_t(keys.size()));
    sql.binds.back() = Value(limit);
    return sql;
}

Sql KeysetQuery::count() const
{
    Sql where;
    appendScope(where);
    return {"SELECT count(*) FROM " + table_ + (where.text.empty() ? "" : " WHERE " + where.text),
            std::move(where.binds), {}};
}

Sql KeysetQuery::identityAt(std::int64_t position) const
{
    Sql where;
    appendScope(where);
    where.binds.push_back(Value(position));
    return {"SELECT " + Id + " FROM " + table_ + (where.text.empty() ? "" : " WHERE " + where.text) + " ORDER BY "
                + order(false) + " LIMIT 1 OFFSET ?",
            std::move(where.binds), {}};
}

Sql KeysetQuery::matching(const std::vector<Match>& matches) const
{
    Sql condition;
    for (const auto& m : matches) {
        const auto& def = info_->definition.fields[size_t(m.field)];
        std::string name = info_->dialect->fieldColumn(def.name);
        Value value = storedValue(def, m.value);
        if (value.isNull()) {
            appendAnd(condition, name + " IS NULL");
            continue;
        }
        if (!isTextType(def.type) || !(m.caseInsensitive || m.partial)) {
            appendAnd(condition, name + " = ?");
            condition.binds.push_back(value);
            continue;
        }
        std::string collate;
        if (m.caseInsensitive) {
            auto compared = info_->dialect->caseInsensitive(def, std::move(value));
            name = std::move(compared.column);
            value = std::move(compared.value);
            collate = std::move(compared.collate);
        }
        if (m.partial) {
            appendAnd(condition, "substr(" + name + ", 1, length(CAST(? AS TEXT))) = ?" + collate);
            condition.binds.push_back(value);
        } else {
            appendAnd(condition, name + " = ?" + collate);
        }
        condition.binds.push_back(value);
    }
    return condition;
}

} // namespace tamdesk::db
