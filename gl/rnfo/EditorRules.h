#pragma once
// How the template editor keeps tags and page breaks whole: what Backspace, Delete and the other
// keys do when nothing is selected, and the choices of its font bar.
#include "ledger/StatementText.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tamdesk::gl {

enum class EditKey { Backspace, Delete, Other };

// What a key does with no selection: act as usual, remove a whole tag or page break [from, to),
// or first move the caret to `from` (past the mark it stands in) and then act.
struct KeyOutcome {
    enum class Kind { Act, RemoveMark, MoveFirst };
    Kind kind = Kind::Act;
    int from = 0;
    int to = 0;
    friend bool operator==(const KeyOutcome&, const KeyOutcome&) = default;
};
KeyOutcome keyOutcome(const ledger::ColouredText& text, int caret, EditKey key);

// What the text is typed in after a reset.
inline const QString TypingFontFamily = QStringLiteral("Arial");
inline constexpr int TypingFontSize = 10;

QStringList fontFamilies();
std::vector<int> fontSizes();
// The size the size list's text asks for: 8 when it is not a whole number from 1 to 999.
int fontSizeFrom(const QString& text);

} // namespace tamdesk::gl
