#include "EditorRules.h"
#include "kit/core/WholeNumber.h"

namespace tamdesk::gl {

using ledger::Mark;

namespace {

// Any mark that is not a Tag takes the page-break length.
int lengthOf(Mark mark) { return mark == Mark::Tag ? ledger::TagLength : ledger::PageBreakLength; }

} // namespace

KeyOutcome keyOutcome(const ledger::ColouredText& text, int caret, EditKey key)
{
    // Typing inside a mark moves the caret to just past the mark (from and to both at start plus
    // length), so new text lands after the mark instead of splitting it.
    if (key == EditKey::Other) {
        for (Mark mark : {Mark::Tag, Mark::PageBreak})
            if (const auto start = ledger::markStartAt(text, caret, mark))
                return {KeyOutcome::Kind::MoveFirst, *start + lengthOf(mark), *start + lengthOf(mark)};
        return {};
    }
    // A tag is looked for at the caret and beside it before a page break is.
    const int beside = key == EditKey::Delete ? caret + 1 : caret - 1;
    for (Mark mark : {Mark::Tag, Mark::PageBreak})
        for (int position : {caret, beside})
            if (const auto start = ledger::markStartAt(text, position, mark))
                return {KeyOutcome::Kind::RemoveMark, *start, *start + lengthOf(mark)};
    return {};
}

QStringList fontFamilies() { return {"Arial", "Courier New", "Times New Roman"}; }

std::vector<int> fontSizes() { return {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}; }

int fontSizeFrom(const QString& text)
{
    // For example, "12" gives 12, while "abc", "0" or "1000" give 8.
    return int(kitcore::wholeNumber(text, {1, 999}).value_or(8));
}

} // namespace tamdesk::gl
