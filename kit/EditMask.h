#pragma once
// The edit masks of the suite's masked edits. A mask has up to three fields separated by ";":
// the mask itself, "0" when literals are not part of the value (default "1": they are), and the
// character that stands for a blank position (default "_"). In the mask:
//   0 digit (required)     9 digit (optional)       # digit or sign (optional)
//   L letter (required)    l letter (optional)      A letter or digit (required)   a (optional)
//   C any character (req.) c any character (opt.)
//   > upper case from here  < lower case from here  <> no case change   \ next character literal
//   / and : the date and time separators in force   _ a blank literal
//   ! optional positions are blanks at the front of the value rather than at its end
// Anything else is a literal. "!99/99/9999;1; " is a date with literals kept and blank fill.
#include <QString>
#include <optional>
#include <vector>

namespace tamdesk::kit {

class EditMask {
public:
    enum class Kind { Literal, Digit, DigitOrSign, Letter, LetterOrDigit, AnyChar };
    enum class Case { Keep, Upper, Lower };
    struct Position {
        Kind kind = Kind::Literal;
        bool required = false;
        QChar literal;
        Case caseConversion = Case::Keep;
    };

    EditMask() = default;
    explicit EditMask(const QString& mask); // separators as in force now

    bool isEmpty() const { return positions_.empty(); }
    const QString& mask() const { return mask_; }
    bool savesLiterals() const { return saveLiterals_; }
    bool leadingBlanks() const { return leadingBlanks_; }
    QChar blank() const { return blank_; }
    int length() const { return int(positions_.size()); }
    const std::vector<Position>& positions() const { return positions_; }

    bool isEditable(int pos) const;
    // The character as it would be stored at an editable position (case converted), or nothing
    // when it does not fit there.
    std::optional<QChar> fit(int pos, QChar c) const;
    // First editable position at or after `from` / at or before `from`; -1 when none.
    int nextEditable(int from) const;
    int previousEditable(int from) const;

    // The edit text of an empty entry: literals and blanks.
    QString emptyText() const;
    // The edit text showing a value: a value holding the literals is read position by position,
    // any other fills the editable positions in order; characters that do not fit become blanks.
    QString toEditText(const QString& value) const;
    // The value of an edit text: blanks as spaces, literals kept or dropped as the mask says;
    // empty when no editable position holds a character.
    QString valueOf(const QString& editText) const;

    // The mask check: the 0-based position of the first wrong character, or nothing when the text
    // passes. Literal and optional positions always pass; a required position fails when the text
    // is not empty and holds the blank character there, or a space where any character is not
    // allowed. An empty text passes.
    std::optional<int> firstInvalid(const QString& text) const;

private:
    QString mask_;
    std::vector<Position> positions_;
    bool saveLiterals_ = true;
    bool leadingBlanks_ = false;
    QChar blank_ = u'_';
};

} // namespace tamdesk::kit
