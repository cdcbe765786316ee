/*
 * Parses the catalogue's text format one line at a time. A "table NAME [private] [like OTHER]"
 * line opens a table, and field lines "NAME TYPE [SIZE] [required]", "primary FIELD..." and "index
 * NAME FIELD... [ci] [desc] [unique]" fill it; "end" closes it. Parser keeps the table being read
 * in current_ and the finished ones in tables_. Every error throws SchemaError headed by the
 * source name and line number.
 */
#include "companydb/SchemaParser.h"

#include "companydb/Names.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

namespace tamdesk::companydb {

namespace {

using db::FieldType;

// How a type word of a field line is read.
struct TypeInfo {
    FieldType type;
    bool needsSize;   // Memo, FormattedMemo and Bytes state their size
    int defaultSize;  // String without a size
    // The largest size a field line may give; 0 means the type takes no size word.
    int maxSize;
};

// std::less<> lets find take the type word without building a key string.
const std::map<std::string, TypeInfo, std::less<>>& typeNames()
{
    static const std::map<std::string, TypeInfo, std::less<>> names = {
        {"String", {FieldType::String, false, 20, 255}},
        {"Integer", {FieldType::Integer, false, 0, 0}},
        {"Smallint", {FieldType::Smallint, false, 0, 0}},
        {"Float", {FieldType::Float, false, 0, 0}},
        {"Money", {FieldType::Money, false, 0, 0}},
        {"Date", {FieldType::Date, false, 0, 0}},
        {"Time", {FieldType::Time, false, 0, 0}},
        {"Logical", {FieldType::Logical, false, 0, 0}},
        {"Memo", {FieldType::Memo, true, 0, 240}},
        {"FormattedMemo", {FieldType::FormattedMemo, true, 0, 240}},
        {"Bytes", {FieldType::Bytes, true, 0, 255}},
        {"Blob", {FieldType::Bytes, false, 0, 0}}, // bytes of any length (pictures)
        {"AutoInc", {FieldType::AutoInc, false, 0, 0}},
    };
    return names;
}

// The words of a line, up to a "#" that begins a word (a "#" inside a word, as in Emp_#_children,
// is part of the name).
std::vector<std::string> words(std::string_view line)
{
    // "Emp_#_children Smallint # count" gives "Emp_#_children" and "Smallint". A \r counts as a
    // blank, so lines ending in CRLF read the same.
    std::vector<std::string> result;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i == line.size() || line[i] == '#')
            break;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        result.emplace_back(line.substr(start, i - start));
    }
    return result;
}

class Parser {
public:
    Parser(std::string_view source, const TableLookup& earlier) : source_(source), earlier_(earlier) {}

    std::vector<db::TableDef> parse(std::string_view text)
    {
        std::size_t start = 0;
        // The "<=" also reads the text after the last newline, and an empty last line yields no
        // words. A missing newline gives find npos, which min turns into the end.
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            ++line_;
            const auto w = words(text.substr(start, end - start));
            if (!w.empty())
                current_ ? tableLine(w) : headerLine(w);
            start = end + 1;
        }
        if (current_) {
            // An unfinished table is reported at its header line.
            line_ = tableLine_;
            fail("table " + current_->name + " has no \"end\"");
        }
        return std::move(tables_);
    }

private:
    [[noreturn]] void fail(const std::string& message) const
    {
        throw SchemaError(std::string(source_) + ":" + std::to_string(line_) + ": " + message);
    }

    // Tables of this source are searched first, then those of earlier sources, so a name used in
    // any earlier source also counts as defined twice.
    const db::TableDef* find(std::string_view name) const
    {
        for (const auto& t : tables_)
            if (sameName(t.name, name))
                return &t;
        return earlier_ ? earlier_(name) : nullptr;
    }

    void headerLine(const std::vector<std::string>& w)
    {
        // The word is checked before the count, so a lone "table" is reported as expected "table
        // NAME".
        if (w[0] != "table" || w.size() < 2)
            fail("expected \"table NAME\", found \"" + w[0] + "\"");
        if (find(w[1]))
            fail("table " + w[1] + " is defined twice");
        if (w[1].starts_with("__"))
            fail("a table name may not begin with \"__\"");
        current_.emplace();
        current_->name = w[1];
        tableLine_ = line_;
        for (std::size_t i = 2; i < w.size(); ++i) {
            if (w[i] == "private") {
                current_->isPrivate = true;
            } else if (w[i] == "like" && i + 1 < w.size()) {
                // "like" copies only the model's fields; its keys and indexes are not taken, and
                // the field lines below add to the copied fields.
                const db::TableDef* model = find(w[++i]);
                if (!model)
                    fail("table " + w[i] + " is not defined before " + current_->name);
                current_->fields = model->fields;
            } else {
                fail("unknown word \"" + w[i] + "\" after table " + current_->name);
            }
        }
    }

    void tableLine(const std::vector<std::string>& w)
    {
        // Only "end", "primary" and "index" are keywords here, so a field line cannot begin with
        // those names.
        if (w[0] == "end") {
            if (w.size() != 1)
                fail("nothing may follow \"end\"");
            tables_.push_back(std::move(*current_));
            current_.reset();
        } else if (w[0] == "primary") {
            if (!current_->primaryKey.empty())
                fail("table " + current_->name + " has two primary keys");
            // The primary key's fields must already be defined, so a "primary" line comes after
            // them.
            current_->primaryKey = indexFields(w, 1, w.size());
        } else if (w[0] == "index") {
            indexLine(w);
        } else {
            fieldLine(w);
        }
    }

    void indexLine(const std::vector<std::string>& w)
    {
        if (w.size() < 3)
            fail("expected \"index NAME FIELD...\"");
        db::IndexDef index;
        index.name = w[1];
        for (const auto& other : current_->indexes)
            if (sameName(other.name, index.name))
                fail("index " + index.name + " is defined twice");
        // Flags are taken from the end backwards until a word that is not a flag. "index byName
        // Name ci unique" sets unique and ci, then stops at Name.
        std::size_t end = w.size();
        for (; end > 2; --end) {
            const std::string& flag = w[end - 1];
            if (flag == "ci")
                index.caseInsensitive = true;
            else if (flag == "desc")
                index.descending = true;
            else if (flag == "unique")
                index.unique = true;
            else
                break;
        }
        index.fields = indexFields(w, 2, end);
        current_->indexes.push_back(std::move(index));
    }

    std::vector<std::string> indexFields(const std::vector<std::string>& w, std::size_t from,
                                         std::size_t to)
    {
        if (from >= to)
            fail("an index needs at least one field");
        std::vector<std::string> fields;
        for (std::size_t i = from; i < to; ++i) {
            // Case is ignored in matching.
            const auto it = std::ranges::find_if(current_->fields,
                                                 [&](const auto& f) { return sameName(f.name, w[i]); });
            if (it == current_->fields.end())
                fail("index field " + w[i] + " is not a field of " + current_->name);
            if (std::ranges::any_of(fields, [&](const auto& f) { return sameName(f, w[i]); }))
                fail("index field " + w[i] + " is named twice");
            // The field's name is stored as defined, not as written on the line.
            fields.push_back(it->name);
        }
        return fields;
    }

    void fieldLine(const std::vector<std::string>& w)
    {
        if (w.size() < 2)
            fail("field " + w[0] + " has no type");
        db::FieldDef field;
        field.name = w[0];
        if (field.name.starts_with("__"))
            fail("a field name may not begin with \"__\"");
        for (const auto& other : current_->fields)
            if (sameName(other.name, field.name))
                fail("field " + field.name + " is defined twice in " + current_->name);
        const auto type = typeNames().find(w[1]);
        if (type == typeNames().end())
            fail("unknown type \"" + w[1] + "\" of field " + field.name);
        field.type = type->second.type;
        // A String without a size word gets 20; other types without a size keep 0.
        field.size = type->second.defaultSize;
        std::size_t i = 2;
        // A size word is read only for types with a maxSize, and "required" is never taken as a
        // size. "Name String 30 required" gives size 30 and required.
        if (i < w.size() && type->second.maxSize > 0 && w[i] != "required") {
            const std::string& text = w[i++];
            int size = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
            // Sizes such as "0", "-1", "30x", or 300 for a String (max 255) are refused.
            if (error != std::errc() || end != text.data() + text.size() || size < 1
                || size > type->second.maxSize)
                fail("size of " + field.name + " must be 1 to " + std::to_string(type->second.maxSize));
            field.size = size;
        } else if (type->second.needsSize) {
            // Memo, FormattedMemo and Bytes must state their size.
            fail("field " + field.name + " of type " + w[1] + " needs a size");
        }
        if (i < w.size() && w[i] == "required") {
            field.required = true;
            ++i;
        }
        // Any word left over is refused, such as "5" after an Integer, which takes no size.
        if (i != w.size())
            fail("unexpected \"" + w[i] + "\" after field " + field.name);
        current_->fields.push_back(std::move(field));
    }

    // Points into the caller's source name, which must outlive the parser.
    std::string_view source_;
    // A reference to the caller's lookup; parseTables keeps it alive for the whole parse.
    const TableLookup& earlier_;
    // The 1-based number of the line being read, used in every error message.
    int line_ = 0;
    int tableLine_ = 0;
    // Engaged from a table's header line to its "end".
    std::optional<db::TableDef> current_;
    std::vector<db::TableDef> tables_;
};

} // namespace

std::vector<db::TableDef> parseTables(std::string_view text, std::string_view source,
                                      const TableLookup& earlier)
{
    // A new Parser is made for each call, so no state carries over between sources.
    return Parser(source, earlier).parse(text);
}

} // namespace tamdesk::companydb
