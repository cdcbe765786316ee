#pragma once
// WorkTags: the tag definitions of the statement being edited, kept in memory by the module
// instance until the statement is saved, so that no other session sees or empties them. A save
// keeps only the definitions whose tag still stands in the template's text.
#include "ledger/StatementText.h"

#include <QString>

#include <optional>
#include <vector>

namespace tamdesk::gl {

// A tag of pasted text: where it stands there and the number it takes; nothing when this statement
// has no definition of its number, so that it cannot stand for another tag's amount.
struct PastedTag {
    int position = 0;
    std::optional<int> number;
    friend bool operator==(const PastedTag&, const PastedTag&) = default;
};

// One tag definition as a tag row holds it (the printed amount aside).
struct TagRow {
    int tag = 0;
    QString fieldType;
    bool debit = true;
    int totalLevel = 0;
    QString accounts; // one account number a line
    friend bool operator==(const TagRow&, const TagRow&) = default;
};

class WorkTags {
public:
    // Starts over with the stored definitions of a statement (none for a new one); the counter
    // becomes the highest tag number among them.
    void reset(std::vector<TagRow> rows);

    // A new definition under the next number (the counter moves on even when it is never stored).
    TagRow next();
    // Adds the definition, or replaces the one of the same number.
    void store(const TagRow& row);
    const TagRow* find(int tag) const;

    // Each tag of pasted text gets a copy of its definition under the next number.
    std::vector<PastedTag> renumberPasted(const ledger::ColouredText& pasted);

    // The definitions whose tag stands in the text, in the order of their numbers.
    std::vector<TagRow> keptFor(const ledger::ColouredText& text) const;

    int counter() const { return counter_; }
    const std::vector<TagRow>& rows() const { return rows_; }

private:
    std::vector<TagRow> rows_;
    int counter_ = 0;
};

} // namespace tamdesk::gl
