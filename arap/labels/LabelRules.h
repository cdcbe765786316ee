#pragma once
// What the label form's edits mean: the line an item prints on, the two sizes of a label, the
// minimum balance, and which items a run prints, from what the edits hold and what the last run
// printed. Each refusal is a message in the user's language.
#include "LabelKind.h"

#include "core/Money.h"

#include <QString>

#include <optional>
#include <vector>

namespace tamdesk::arap {

// The highest line an item can be given (an item below its label's last line is not printed).
inline constexpr int HighestLine = 99;
// The most labels across a sheet, and the most lines a label can have on a letter page inside its
// margins, six to the inch.
inline constexpr int MostAcross = 20;
inline constexpr int MostLines = 61;

// A typed line: nothing when the edit is empty, else the line (0: not printed), or why it is refused.
struct TypedLine {
    std::optional<int> line;
    QString refusal;
};
TypedLine readLine(const QString& typed, const l10n::Text& caption);

// A typed size: a whole number from 1 to `most`, or why it is refused (an empty edit is refused too).
struct TypedSize {
    int size = 0;
    QString refusal;
};
TypedSize readSize(const QString& typed, const LabelSize& size, int most);

// The minimum balance: nothing when the edit is empty, else the amount, or why it is refused.
struct TypedBalance {
    std::optional<db::Money> minimum;
    QString refusal;
};
TypedBalance readMinimumBalance(const QString& typed);

// Whether an item prints, and on which line (0: the top of the label).
struct ItemState {
    bool printed = false;
    int line = 0;
    friend bool operator==(const ItemState&, const ItemState&) = default;
};

// The items' states before the first run: only the kind's first-run item prints, at the top.
std::vector<ItemState> firstRunStates(const LabelKind& kind);

// The states of this run from the lines typed (one per item, nothing for an empty edit) and the
// states of the last run: a line prints the item on it, 0 leaves it out, and an empty edit keeps
// the last state where the kind says so and leaves the item out elsewhere.
std::vector<ItemState> runStates(const LabelKind& kind, const std::vector<std::optional<int>>& typed,
                                 const std::vector<ItemState>& last);

} // namespace tamdesk::arap
