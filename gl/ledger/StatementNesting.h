#pragma once
// How deep a statement template may nest tables. Laying out a table inside a table costs about twice
// the table it sits in, so a template of twenty levels takes minutes to print and one of thousands
// exhausts the stack; no statement needs more than a few. The depth is counted on the stored rich
// text itself, before any document is made of it.
#include <QString>
#include <QStringView>

#include <optional>

class QTextDocument;

namespace tamdesk::ledger {

inline constexpr int MaxTableNesting = 6;

// The deepest nesting of tables in rich text (HTML): the most <table> tags open at once, counted in
// one pass without recursion. A table left unclosed counts as open to the end.
int tableNesting(QStringView html);

// The deepest nesting of tables in a document, as its rich text will count them (every frame is
// written as a table), walked without recursion: a document is checked before its rich text is
// made, which recurses once per level.
int tableNesting(const QTextDocument& document);

// The message, in the user's language, that refuses a template nesting tables deeper than
// MaxTableNesting; nothing for a template within it.
std::optional<QString> nestingRefusal(QStringView html);
std::optional<QString> nestingRefusal(const QTextDocument& document);

} // namespace tamdesk::ledger
