/*
 * Reads JSON one piece at a time from a shared cursor `at_` over `text_`. Strings are decoded to
 * UTF-8, numbers and integers go through `from_chars`, and `skipValue` descends through objects
 * and arrays. Each token reader except `next` first skips blanks, via `blanks`, `take` or `word`.
 * Every malformed or unexpected input ends in `refuse()`, which throws StorageFailure carrying the
 * caller's `damaged_` message.
 */
#include "db/JsonReader.h"

#include "core/Error.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tamdesk::db {

namespace {

// Encodes one code point in 1 to 4 bytes by range; for example, U+00E9 becomes
// 0xC0|(0xE9>>6)=0xC3, then 0x80|(0xE9&0x3F)=0xA9.
void appendUtf8(std::string& text, char32_t c)
{
    if (c < 0x80) {
        text += char(c);
    } else if (c < 0x800) {
        text += char(0xC0 | (c >> 6));
        text += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += char(0xE0 | (c >> 12));
        text += char(0x80 | ((c >> 6) & 0x3F));
        text += char(0x80 | (c & 0x3F));
    } else {
        text += char(0xF0 | (c >> 18));
        text += char(0x80 | ((c >> 12) & 0x3F));
        text += char(0x80 | ((c >> 6) & 0x3F));
        text += char(0x80 | (c & 0x3F));
    }
}

bool isJsonBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

std::string JsonReader::string()
{
    expect('"');
    std::string text;
    for (;;) {
        const char c = next();
        if (c == '"')
            return text;
        // JSON requires control characters inside a string to be escaped, so a raw one below 0x20
        // is refused.
        if (static_cast<unsigned char>(c) < 0x20)
            refuse();
        if (c != '\\') {
            text += c;
            continue;
        }
        switch (next()) {
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        case '/': text += '/'; break;
        case 'b': text += '\b'; break;
        case 'f': text += '\f'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'u': appendUtf8(text, codePoint()); break;
        default: refuse();
        }
    }
}

char32_t JsonReader::codePoint()
{
    const char32_t first = hex4();
    if (first >= 0xDC00 && first <= 0xDFFF)
        refuse();
    if (first < 0xD800 || first > 0xDBFF)
        return first;
    if (next() != '\\' || next() != 'u')
        refuse();
    const char32_t second = hex4();
    if (second < 0xDC00 || second > 0xDFFF)
        refuse();
    return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
}

char32_t JsonReader::hex4()
{
    char32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = next();
        // Hex digits are accepted in either case; any other character gives -1 and is refused.
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            refuse();
        value = value * 16 + char32_t(digit);
    }
    return value;
}

int JsonReader::integer()
{
    const double value = number();
    // The value must be whole and fit in an int, so "1.2e1" gives 12 while "1.5" or "3e10" is
    // refused.
    if (value != std::floor(value) || value < std::numeric_limits<int>::min()
        || value > std::numeric_limits<int>::max())
        refuse();
    return int(value);
}

double JsonReader::number()
{
    blanks();
    const size_t begin = at_;
    // Takes the whole run of number characters and then requires `from_chars` to consume all of
    // it. "1-2" is refused because parsing stops at '-', and a leading '+' is refused too.
    while (at_ < text_.size() && std::string_view("+-0123456789.eE").find(text_[at_]) != std::string_view::npos)
        ++at_;
    const char* end = text_.data() + at_;
    double value = 0;
    const auto [stop, error] = std::from_chars(text_.data() + begin, end, value);
    if (at_ == begin || error != std::errc() || stop != end)
        refuse();
    return value;
}

bool JsonReader::boolean()
{
    if (word("true"))
        return true;
    if (word("false"))
        return false;
    refuse();
}

void JsonReader::skipValue()
{
    blanks();
    // At the end of the text the switch sees '\0' and falls to `number()`, which refuses it.
    switch (at_ < text_.size() ? text_[at_] : '\0') {
    case '"': string(); return;
    case '{': members([this](std::string_view) { skipValue(); }); return;
    case '[': elements([this] { skipValue(); }); return;
    case 't':
    case 'f': boolean(); return;
    case 'n':
        if (!word("null"))
            refuse();
        return;
    default: number();
    }
}

void JsonReader::expectEnd()
{
    blanks();
    if (at_ != text_.size())
        refuse();
}

bool JsonReader::word(std::string_view literal)
{
    blanks();
    if (text_.substr(at_, literal.size()) != literal)
        return false;
    at_ += literal.size();
    return true;
}

void JsonReader::blanks()
{
    while (at_ < text_.size() && isJsonBlank(text_[at_]))
        ++at_;
}

bool JsonReader::take(char c)
{
    blanks();
    if (at_ >= text_.size() || text_[at_] != c)
        return false;
    ++at_;
    return true;
}

void JsonReader::expect(char c)
{
    if (!take(c))
        refuse();
}

char JsonReader::next()
{
    // No blanks are skipped here, because inside a string every character counts.
    if (at_ >= text_.size())
        refuse();
    return text_[at_++];
}

void JsonReader::refuse() const
{
    throw EDBEngineError(ErrorCode::StorageFailure, damaged_);
}

} // namespace tamdesk::db
