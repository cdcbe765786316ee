#include "ledger/PreparedPosting.h"

#include "ledger/PostingError.h"
#include "ledger/PostingPeriods.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "core/Error.h"
#include "db/Table.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace tamdesk::ledger {

namespace {

auto lineKey(const Line& line)
{
    return std::tie(line.account, line.period, line.journal, line.date, line.reference);
}

bool sameLineKey(const Line& a, const Line& b) { return lineKey(a) == lineKey(b); }

// The lines whose posted line is looked for, each key once, in key order.
using Keys = std::vector<const Line*>;

// At most this many values of one field in one statement of a look-up, which keeps its parameters
// well within what either storage takes.
constexpr size_t ValuesPerStatement = 500;

// A condition on the ledger lines with its parameters, built a part at a time.
struct Condition {
    std::string text;
    std::vector<std::pair<std::string, db::Value>> params;

    // "field IN (:nameN, ...)" over the values, each a parameter of its own.
    template <class Values>
    Condition& in(const char* field, const char* name, const Values& values)
    {
        std::string list;
        for (const auto& value : values) {
            params.emplace_back(name + std::to_string(params.size()), db::Value(value));
            list += (list.empty() ? ":" : ", :") + params.back().first;
        }
        return add(std::string(field) + " IN (" + list + ")");
    }
    Condition& between(const char* field, const db::Date& first, const db::Date& last)
    {
        params.emplace_back("first", db::Value(first));
        params.emplace_back("last", db::Value(last));
        return add(std::string(field) + " BETWEEN :first AND :last");
    }
    Condition& add(const std::string& part)
    {
        text += (text.empty() ? "" : " AND ") + part;
        return *this;
    }
};

// A query, read once from first row to last.
void openQuery(db::Dataset& lines, const std::string& sql, const Condition& where)
{
    lines.setSql(sql);
    for (const auto& [name, value] : where.params)
        lines.setParam(name, value);
    lines.setForwardOnly(true);
    lines.open();
}

// A query on the ledger lines, read once from first row to last.
void openLines(db::Dataset& lines, const std::string& columns, const Condition& where)
{
    openQuery(lines, "SELECT " + columns + " FROM gla WHERE " + where.text, where);
}

// How many lines the condition's index ranges hold, counted no further than `limit` when there is
// one: the index entries alone are counted, and a count that only has to show that its ranges are
// the longer stops there.
std::int64_t linesIn(db::Database& company, const Condition& ranges, std::optional<std::int64_t> limit = {})
{
    db::Dataset count(company);
    if (limit)
        openQuery(count,
                  "SELECT count(*) AS Lines FROM (SELECT 1 AS Counted FROM gla WHERE " + ranges.text + " LIMIT "
                      + std::to_string(*limit) + ") AS counted",
                  ranges);
    else
        openLines(count, "count(*) AS Lines", ranges);
    count.first();
    const std::int64_t lines = count.eof() ? 0 : count.field("Lines").asInteger();
    count.close();
    return lines;
}

// Splits `values` into parts of at most ValuesPerStatement each.
template <class Value>
std::vector<std::span<const Value>> statementParts(const std::vector<Value>& values)
{
    std::vector<std::span<const Value>> parts;
    for (size_t from = 0; from < values.size(); from += ValuesPerStatement)
        parts.push_back(std::span(values).subspan(from, std::min(ValuesPerStatement, values.size() - from)));
    return parts;
}

// One way of reading the lines of some keys: the conditions its index entries are counted by, and
// those its lines are read by, a statement each.
struct LineRead {
    std::vector<Condition> counted;
    std::vector<Condition> read;
};

// The identity of the posted line of each key, by its position in the keys; 0 when none is found.
using FoundLines = std::vector<std::int64_t>;

// Keeps the line `id` with the key `(account, period, journal, date, reference)` as the line of that
// key when the key is one looked for and no line of lower identity has it.
void keepFirst(const Keys& keys, std::int64_t account, int period, int journal, const db::Date& date,
               const std::string& reference, std::int64_t id, FoundLines& found)
{
    const auto key = std::tie(account, period, journal, date, reference);
    const auto at = std::lower_bound(keys.begin(), keys.end(), key,
                                     [](const Line* line, const auto& sought) { return lineKey(*line) < sought; });
    if (at == keys.end() || lineKey(**at) != key)
        return;
    std::int64_t& kept = found[size_t(at - keys.begin())];
    kept = kept == 0 ? id : std::min(kept, id);
}

// The values, each once, in order.
template <class T>
std::vector<T> sortedDistinct(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// The values `read` gives of the keys, each once, in order.
template <class Read>
auto distinctOf(const Keys& keys, const Read& read)
{
    std::vector<std::decay_t<decltype(read(*keys.front()))>> values;
    for (const Line* key : keys)
        if (values.empty() || values.back() != read(*key)) // neighbours mostly share theirs
            values.push_back(read(*key));
    return sortedDistinct(std::move(values));
}

// The first posted line of each key, all of whose references are given, read by the keys' journals
// and references: one seek a journal and reference on the index that leads with them, by a
// statement the connection keeps. A run's references are mostly its own, new to the ledger, so its
// seeks find few lines or none; a statement naming them all would be compiled again for every
// posting.
FoundLines postedLinesByReference(db::Database& company, const Keys& keys, const std::vector<int>& journals,
                                  const std::vector<std::string_view>& references)
{
    db::Table gla(company, "gla");
    const std::vector<int> equal{gla.fieldIndex("Gla_jrnl")};
    const int referenceField = gla.fieldIndex("Gla_reference");
    const std::vector<int> read{db::Table::IdentityField, gla.fieldIndex("Gla_accnt"), gla.fieldIndex("Gla_period"),
                                gla.fieldIndex("Gla_date")};
    FoundLines found(keys.size());
    for (const int journal : journals) {
        const std::vector<db::Value> inJournal{db::Value(journal)};
        for (const std::string_view given : references) {
            const std::string reference(given);
            const db::Value stored(reference);
            gla.forEachWithin(equal, inJournal, referenceField, stored, stored, read,
                              [&](std::vector<db::Value>& line) {
                                  if (line[3].isNull()) // a line without a date is no key's
                                      return;
                                  keepFirst(keys, line[1].toInt(), int(line[2].toInt()), journal, line[3].toDate(),
                                            reference, line[0].toInt(), found);
                              });
        }
    }
    return found;
}

// The first posted line (the lowest identity) of each key, for the keys of lines that add to a
// posted line, whose references are `references` (each once, in order); 0 for a key without one. No
// index of the ledger lines holds the whole key: the reference index holds the journal and
// reference, the account index the account and period, the journal index the journal and period,
// and within those ranges the lines stand in posting order.
// Keys whose references are all given are read by their references (postedLinesByReference). A
// blank reference the index holds as empty or as none, which an equality misses: keys with one are
// read from the ranges of their accounts or of their journals, whichever hold the fewer lines as
// their index entries count them (a large run's journal of the month is shorter than its accounts'
// months; one cheque's few accounts are shorter than a busy month's journal), lines dated within
// the keys' dates kept and the keys matched here. A few statements for the whole run, never one per
// line: a cheque run adds thousands. In the statements over the accounts the journal is compared as
// an expression (+Gla_jrnl), which no index serves, so the storage reads the account ranges.
FoundLines postedLines(db::Database& company, const Keys& keys, const std::vector<std::string_view>& references)
{
    const auto journals = distinctOf(keys, [](const Line& key) { return key.journal; });
    if (references.front() != std::string_view())
        return postedLinesByReference(company, keys, journals, references);
    const auto accounts = distinctOf(keys, [](const Line& key) { return key.account; });
    const auto periods = distinctOf(keys, [](const Line& key) { return key.period; });
    const auto [first, last] = std::minmax_element(keys.begin(), keys.end(),
                                                   [](const Line* a, const Line* b) { return a->date < b->date; });
    const db::Date firstDate = (*first)->date, lastDate = (*last)->date;

    // The ranges of the keys' journals and periods, and those of their accounts and periods.
    LineRead byJournal, byAccount;
    byJournal.counted.push_back(Condition().in("Gla_jrnl", "j", journals).in("Gla_period", "p", periods));
    byJournal.read = byJournal.counted;
    for (const auto& part : statementParts(accounts)) {
        byAccount.counted.push_back(Condition().in("Gla_accnt", "a", part).in("Gla_period", "p", periods));
        byAccount.read.push_back(Condition(byAccount.counted.back()).in("+Gla_jrnl", "j", journals));
    }

    // The fewer lines: the accounts' counted only as far as one line past the journals'. The
    // accounts' are not counted when the journals' lines are no more than the keys have accounts:
    // reading the accounts' ranges costs a search per account, even in an empty range, which is
    // about what reading one line of the journals' costs.
    const LineRead* fewest = nullptr;
    std::int64_t fewestLines = 0;
    const auto consider = [&](const LineRead& way) {
        std::int64_t lines = 0;
        for (const auto& part : way.counted) {
            lines += linesIn(company, part, fewest ? std::optional(fewestLines + 1 - lines) : std::nullopt);
            if (fewest && lines > fewestLines)
                return;
        }
        fewest = &way;
        fewestLines = lines;
    };
    consider(byJournal);
    if (fewestLines == 0)
        return FoundLines(keys.size()); // no line of the keys' journals and periods at all
    if (fewestLines > std::int64_t(accounts.size()))
        consider(byAccount);
    std::vector<Condition> reads = fewest->read;

    FoundLines found(keys.size());
    for (auto& read : reads) {
        db::Dataset lines(company);
        openLines(lines, "__id AS Line_id, Gla_accnt, Gla_period, Gla_jrnl, Gla_date, Gla_reference",
                  read.between("Gla_date", firstDate, lastDate));
        const db::Field& id = lines.field("Line_id");
        const db::Field& account = lines.field("Gla_accnt");
        const db::Field& period = lines.field("Gla_period");
        const db::Field& journal = lines.field("Gla_jrnl");
        const db::Field& date = lines.field("Gla_date");
        const db::Field& reference = lines.field("Gla_reference");
        for (lines.first(); !lines.eof(); lines.next())
            // A blank reference reads as the empty one, which is how such a key holds it.
            keepFirst(keys, account.asInteger(), int(period.asInteger()), int(journal.asInteger()), date.asDate(),
                      reference.asText(), id.asInteger(), found);
        lines.close();
    }
    return found;
}

// A line's key as the sort compares it, copied out of the line: its numbers, its date as one number
// ((year x 13 + month) x 32 + day keeps the order of dates), a view of its reference, and then its
// position, which keeps the lines of one key in their given order.
struct LinePlace {
    std::int64_t account;
    int period;
    int journal;
    int date;
    std::string_view reference;
    size_t at;

    friend bool operator<(const LinePlace& a, const LinePlace& b)
    {
        return std::tie(a.account, a.period, a.journal, a.date, a.reference, a.at)
            < std::tie(b.account, b.period, b.journal, b.date, b.reference, b.at);
    }
};

// Puts the lines in the order of their keys, lines of one key in their given order: the order is
// found on copies of their keys, then each line is moved once (not at all when they stand so
// already).
void sortByLineKey(std::vector<PreparedLine>& lines)
{
    const auto keyOrder = [](const PreparedLine& a, const PreparedLine& b) { return lineKey(a.line) < lineKey(b.line); };
    if (std::is_sorted(lines.begin(), lines.end(), keyOrder))
        return;
    std::vector<LinePlace> order;
    order.reserve(lines.size());
    for (size_t at = 0; at < lines.size(); ++at) {
        const Line& line = lines[at].line;
        order.push_back({line.account, line.period, line.journal,
                         (line.date.year() * 13 + line.date.month()) * 32 + line.date.day(), line.reference, at});
    }
    std::sort(order.begin(), order.end());
    std::vector<PreparedLine> sorted;
    sorted.reserve(lines.size());
    for (const LinePlace& place : order)
        sorted.push_back(std::move(lines[place.at]));
    lines = std::move(sorted);
}

// Lines that add to one posted line go into the first of them, which the lines' key order keeps
// together (a line of their key that adds to none may stand among them). Returns the lines that add
// to a posted line, each key once, in key order.
Keys mergeAdding(std::vector<PreparedLine>& lines)
{
    size_t kept = 0;
    std::optional<size_t> adding; // the last line kept that adds to a posted line
    for (size_t at = 0; at < lines.size(); ++at) {
        PreparedLine& made = lines[at];
        if (made.line.addToExisting && adding && sameLineKey(lines[*adding].line, made.line)) {
            try {
                lines[*adding].line.amount += made.line.amount;
            } catch (const db::EDBEngineError&) {
                throw PostingError::amountTooLarge(made.entry, made.lineNumber, made.line.amount);
            }
            continue;
        }
        if (made.line.addToExisting)
            adding = kept;
        if (kept != at)
            lines[kept] = std::move(made);
        ++kept;
    }
    lines.erase(lines.begin() + std::ptrdiff_t(kept), lines.end());
    Keys keys;
    for (const auto& made : lines)
        if (made.line.addToExisting)
            keys.push_back(&made.line);
    return keys;
}

// The references of the lines that add to a posted line as gla stores them, each worked out once
// for the lines of one reference that stand together (a cheque's lines share theirs).
class StoredReferences {
public:
    explicit StoredReferences(db::Database& company) : gla_(company, "gla"), field_(gla_.fieldIndex("Gla_reference"))
    {
    }
    void storeIn(std::string& reference)
    {
        if (!given_ || reference != *given_) {
            given_ = reference;
            stored_.push_back(gla_.normalised(field_, db::Value(std::move(reference))).toText());
        }
        reference = stored_.back();
    }
    // Every reference stored, each once, in order.
    std::vector<std::string_view> distinct() const
    {
        return sortedDistinct(std::vector<std::string_view>(stored_.begin(), stored_.end()));
    }

private:
    db::Table gla_;
    int field_;
    std::optional<std::string> given_; // the last reference given, none before the first
    std::vector<std::string> stored_;  // as gla stores them, one for each reference given in turn
};

} // namespace

db::Money roundedAmount(db::Money amount) { return amount.roundedToCents(db::Rounding::HalfEven); }

const std::string& writtenDescription(const Line& line, std::string_view accountDescription)
{
    if (line.insteadOfAccountDescription && line.description == accountDescription)
        return *line.insteadOfAccountDescription;
    return line.description;
}

PreparedPosting preparePosting(db::Database& company, const Posting& posting)
{
    PreparedPosting prepared;
    size_t lineCount = 0;
    for (const auto& entry : posting.entries)
        lineCount += entry.lines.size();
    // Each account's row is read for the period columns its lines post into alone, and for its
    // description when a line's depends on it. The account of each line in turn; none for a line
    // whose period no ledger posts into.
    std::vector<PreparedAccount*> accountOf;
    accountOf.reserve(lineCount);
    for (const auto& entry : posting.entries)
        for (const auto& line : entry.lines) {
            PreparedAccount* account = nullptr;
            if (isPostingPeriod(line.period)) {
                account = &prepared.accounts[line.account];
                account->periods.set(size_t(line.period));
                account->describesLines = account->describesLines || line.insteadOfAccountDescription;
            }
            accountOf.push_back(account);
        }
    db::Table glm(company, "glm");
    const GlmColumns columns = GlmColumns::current(glm.info());
    std::vector<db::Value> accountKey(1);
    std::vector<int> accountFields;
    std::optional<StoredReferences> references;
    prepared.lines.reserve(lineCount);
    auto account = accountOf.begin();
    for (size_t e = 0; e < posting.entries.size(); ++e) {
        const int entry = int(e) + 1;
        db::Money sum;
        const auto& lines = posting.entries[e].lines;
        for (size_t l = 0; l < lines.size(); ++l) {
            PreparedLine& made = prepared.lines.emplace_back(lines[l], entry, int(l) + 1, std::int64_t(0));
            made.line.amount = roundedAmount(made.line.amount);
            if (made.line.addToExisting) {
                // Compared with the posted lines, and merged with this posting's own, as the line is
                // stored: two references that the field stores alike name one line.
                if (!references)
                    references.emplace(company);
                references->storeIn(made.line.reference);
            }
            const auto& line = made.line;
            PreparedAccount* const read = *account++;
            if (!read)
                throw PostingError::periodOutOfRange(entry, made.lineNumber, line.period);
            if (read->id == 0) {
                accountFields.assign({db::Table::IdentityField});
                for (int period = 0; period <= LastPeriod; ++period)
                    if (read->periods.test(size_t(period)))
                        accountFields.push_back(columns.position(ColumnSet::Current, period));
                if (read->describesLines)
                    accountFields.push_back(glm.fieldIndex("Glm_description"));
                accountKey.front() = db::Value(line.account);
                const auto row = glm.readByKey(accountKey, accountFields);
                if (!row)
                    throw PostingError::missingAccount(entry, made.lineNumber, line.account);
                read->id = row->front().toInt();
                size_t column = 1;
                for (int period = 0; period <= LastPeriod; ++period)
                    if (read->periods.test(size_t(period)))
                        read->currentAsRead[size_t(period)] = (*row)[column++].toMoney();
                if (read->describesLines)
                    read->descriptionAsRead = (*row)[column].toText();
            }
            try {
                sum += line.amount;
            } catch (const db::EDBEngineError&) {
                throw PostingError::amountTooLarge(entry, made.lineNumber, line.amount);
            }
        }
        if (sum != db::Money())
            throw PostingError::unbalanced(entry, sum);
    }
    prepared.bankItems.reserve(posting.bankItems.size());
    for (const auto& given : posting.bankItems) {
        prepared.bankItems.push_back(given);
        prepared.bankItems.back().amount = roundedAmount(given.amount);
    }

    // Index order; lines that add to one posted line are kept together in their given order.
    sortByLineKey(prepared.lines);

    // Lines that add to a posted line: found now, so the posting can lock them; several lines of
    // this posting with the same key go into one line.
    const Keys keys = mergeAdding(prepared.lines);
    if (keys.empty())
        return prepared;
    const FoundLines posted = postedLines(company, keys, references->distinct());
    auto found = posted.begin(); // in the order of the keys, which is the lines'
    for (auto& made : prepared.lines)
        if (made.line.addToExisting)
            made.existingId = *found++;
    return prepared;
}

} // namespace tamdesk::ledger
