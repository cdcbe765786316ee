/*
 * Measures how deeply a template nests tables, either by scanning stored HTML for table tags or by
 * walking a document's frame tree with an explicit stack. Both forms feed nestingRefusal, which
 * gives the localized refusal once MaxTableNesting is exceeded.
 */
#include "ledger/StatementNesting.h"

#include "l10n/Text.h"

#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <utility>
#include <vector>

namespace tamdesk::ledger {

namespace {

const l10n::Text tooDeep{"This statement nests tables more than %1 deep. Take the inner tables out of the statement.",
                         "Cet état imbrique des tableaux sur plus de %1 niveaux. Retirez les tableaux intérieurs de "
                         "l'état."};

bool isNameCharacter(QChar c)
{
    // Characters that may continue a tag name: "<table>" and "<table border" count as tables,
    // "<tablex" and "<table-x" do not.
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

} // namespace

int tableNesting(QStringView html)
{
    static const QStringView table = u"table";
    int depth = 0, deepest = 0;
    // Every '<' is examined, with no regard for comments or attribute values, so "<table" written
    // inside them counts too.
    for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at + 1)) {
        // The parser allows blanks after "<" and after "/".
        qsizetype name = at + 1;
        while (name < html.size() && html[name].isSpace())
            ++name;
        const bool closing = name < html.size() && html[name] == u'/';
        if (closing)
            while (++name < html.size() && html[name].isSpace()) {
            }
        // For "< / table>", name now points at 't', and after is the first character past the
        // name.
        const qsizetype after = name + table.size();
        if (after > html.size() || html.mid(name, table.size()).compare(table, Qt::CaseInsensitive) != 0
            || (after < html.size() && isNameCharacter(html[after])))
            continue;
        // A stray closing tag never drives the depth below zero, so it cannot hide the tables that
        // follow it.
        depth = closing ? std::max(0, depth - 1) : depth + 1;
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

int tableNesting(const QTextDocument& document)
{
    int deepest = 0;
    // The root frame is depth 0, so a document holding one table gives 1.
    std::vector<std::pair<const QTextFrame*, int>> pending{{document.rootFrame(), 0}};
    while (!pending.empty()) {
        const auto [frame, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        // A frame that is no table is written as a table of one cell, so every frame counts.
        for (const QTextFrame* child : frame->childFrames())
            pending.emplace_back(child, depth + 1);
    }
    return deepest;
}

std::optional<QString> nestingRefusal(QStringView html)
{
    if (tableNesting(html) <= MaxTableNesting)
        return std::nullopt;
    // The %1 of the message becomes MaxTableNesting.
    return tooDeep().arg(MaxTableNesting);
}

std::optional<QString> nestingRefusal(const QTextDocument& document)
{
    if (tableNesting(document) <= MaxTableNesting)
        return std::nullopt;
    return tooDeep().arg(MaxTableNesting);
}

} // namespace tamdesk::ledger
