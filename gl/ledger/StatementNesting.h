#pragma once
// How deep a statement template may nest tables. Laying out a table inside a table costs about twice
// the table it sits in, so a template of twenty levels takes minutes to print and one of thousands
// exhausts the stack; no statement needs more than a few. The depth is counted on the stored rich
// text itself, before any document is made of it.
#include <QString>
#include <QStringView>

#include <optional>

namespace tamdesk::ledger {

inline constexpr int MaxTableNesting = 6;

// The deepest nesting of tables in rich text (HTML): the most <table> tags open at once, counted in
// one pass without recursion. A table left unclosed counts as open to the end.
int tableNesting(QStringView html);

// The message, in the user's language, that refuses a template nesting tables deeper than
// MaxTableNesting; nothing for a template within it.
std::optional<QString> nestingRefusal(QStringView html);

} // namespace tamdesk::ledger
