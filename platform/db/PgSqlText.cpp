/*
 * Rewrites engine SQL for the server in one pass over the text. Quoted text, quoted names and both
 * kinds of comment are copied untouched, each "?" becomes the next "$n", and each ":name" takes a
 * number the first time it appears and reuses it after that. Statements are counted as the pass
 * goes, with a ";" ending each one. For "? :a ? :a" the result is "$1 $2 $3 $2" with three
 * parameters.
 */
#include "db/PgSqlText.h"

#include <cctype>

namespace tamdesk::db {

namespace {

// The char is cast to unsigned char because the <cctype> tests are undefined for negative values,
// which bytes above 127 produce.
bool nameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool namePart(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

} // namespace

PgSqlText toServerSql(std::string_view sql)
{
    PgSqlText out;
    out.text.reserve(sql.size() + 8);
    bool inStatement = false; // something other than blanks and comments since the last ";"
    const size_t n = sql.size();
    for (size_t i = 0; i < n;) {
        const char c = sql[i];
        // Quoted text and names are copied whole, a doubled quote staying inside.
        if (c == '\'' || c == '"') {
            size_t j = i + 1;
            // The loop stops at a quote that is not followed by another. A doubled quote is
            // stepped over as a pair, so 'it''s' is copied as seven characters. An unclosed quote
            // runs to the end of the text.
            while (j < n && !(sql[j] == c && (j + 1 >= n || sql[j + 1] != c)))
                j += sql[j] == c ? 2 : 1;
            j = std::min(j + 1, n);
            out.text.append(sql.substr(i, j - i));
            inStatement = true;
            i = j;
            continue;
        }
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            const size_t end = sql.find('\n', i);
            const size_t j = end == std::string_view::npos ? n : end;
            out.text.append(sql.substr(i, j - i));
            i = j;
            continue;
        }
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const size_t end = sql.find("*/", i + 2);
            const size_t j = end == std::string_view::npos ? n : end + 2;
            out.text.append(sql.substr(i, j - i));
            i = j;
            continue;
        }
        if (c == ';') {
            out.text += c;
            inStatement = false;
            ++i;
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(c)) && !inStatement) {
            inStatement = true;
            ++out.statements;
        }
        if (c == '?') {
            out.text += "$" + std::to_string(++out.parameters);
            ++i;
            continue;
        }
        // This is checked before ":name", so "x::text" keeps its cast instead of turning "text"
        // into a parameter.
        if (c == ':' && i + 1 < n && sql[i + 1] == ':') {
            out.text += "::";
            i += 2;
            continue;
        }
        if (c == ':' && i + 1 < n && nameStart(sql[i + 1])) {
            size_t j = i + 1;
            while (j < n && namePart(sql[j]))
                ++j;
            const std::string name(sql.substr(i + 1, j - i - 1));
            auto [found, added] = out.named.emplace(name, 0);
            if (added)
                found->second = ++out.parameters;
            out.text += "$" + std::to_string(found->second);
            i = j;
            continue;
        }
        out.text += c;
        ++i;
    }
    return out;
}

} // namespace tamdesk::db
