/*
 * Parses a mask string once into one Position per character the edit shows, and every later call
 * works from that list: fit checks and converts the case of a typed character, toEditText lays a
 * stored value over the blanks, valueOf reads the value back out of an edit text, and firstInvalid
 * finds the first required position still blank. The date and time separators are copied from the
 * settings in force when the mask is built.
 */
#include "kit/EditMask.h"

#include "l10n/LanguageManager.h"

namespace tamdesk::kit {

namespace {

// The mask's fields: the mask, the literal-saving flag, the blank character ("\;" is no separator).
QStringList fieldsOf(const QString& mask)
{
    // A backslash pair is kept whole only in the first field, so an escaped ';' stays in the mask,
    // and semicolons after the second split are kept as text. For example, "99\;9;0;_" gives
    // "99\;9", "0" and "_".
    QStringList fields{QString()};
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask[i] == u'\\' && i + 1 < mask.size() && fields.size() == 1) {
            fields.back() += mask[i];
            fields.back() += mask[++i];
        } else if (mask[i] == u';' && fields.size() < 3) {
            fields.append(QString());
        } else {
            fields.back() += mask[i];
        }
    }
    return fields;
}

} // namespace

EditMask::EditMask(const QString& mask) : mask_(mask)
{
    const QStringList fields = fieldsOf(mask);
    // A second field starting with '0' drops literals from the value; anything else, empty
    // included, keeps the default.
    if (fields.size() > 1 && fields[1].startsWith(u'0'))
        saveLiterals_ = false;
    // Only the first character of the third field becomes the blank.
    if (fields.size() > 2 && !fields[2].isEmpty())
        blank_ = fields[2][0];

    const l10n::FormatSettings& fs = l10n::formatsInForce();
    const QString& m = fields[0];
    Case caseConversion = Case::Keep;
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        Position p;
        p.caseConversion = caseConversion;
        switch (c.unicode()) {
        case '!': leadingBlanks_ = true; continue;
        case '>':
            // "<>" is read as one marker that restores Keep; a lone '>' starts upper case.
            if (i + 1 < m.size() && m[i + 1] == u'<')
                ++i, caseConversion = Case::Keep;
            else
                caseConversion = Case::Upper;
            continue;
        case '<': caseConversion = Case::Lower; continue;
        case '\\':
            if (++i >= m.size())
                continue;
            p.literal = m[i];
            break;
        case '0': p.kind = Kind::Digit, p.required = true; break;
        case '9': p.kind = Kind::Digit; break;
        case '#': p.kind = Kind::DigitOrSign; break;
        case 'L': p.kind = Kind::Letter, p.required = true; break;
        case 'l': p.kind = Kind::Letter; break;
        case 'A': p.kind = Kind::LetterOrDigit, p.required = true; break;
        case 'a': p.kind = Kind::LetterOrDigit; break;
        case 'C': p.kind = Kind::AnyChar, p.required = true; break;
        case 'c': p.kind = Kind::AnyChar; break;
        case '/': p.literal = fs.dateSeparator; break;
        case ':': p.literal = fs.timeSeparator; break;
        // '_' in the mask is a literal space, not the blank character, which comes from the third
        // field.
        case '_': p.literal = u' '; break;
        default: p.literal = c; break;
        }
        positions_.push_back(p);
    }
}

bool EditMask::isEditable(int pos) const
{
    return pos >= 0 && pos < length() && positions_[pos].kind != Kind::Literal;
}

std::optional<QChar> EditMask::fit(int pos, QChar c) const
{
    if (!isEditable(pos))
        return std::nullopt;
    const Position& p = positions_[pos];
    bool ok = false;
    switch (p.kind) {
    case Kind::Digit: ok = c.isDigit(); break;
    case Kind::DigitOrSign: ok = c.isDigit() || c == u'+' || c == u'-'; break;
    case Kind::Letter: ok = c.isLetter(); break;
    case Kind::LetterOrDigit: ok = c.isLetterOrNumber(); break;
    case Kind::AnyChar: ok = c.isPrint(); break;
    case Kind::Literal: break;
    }
    if (!ok)
        return std::nullopt;
    if (p.caseConversion == Case::Upper)
        return c.toUpper();
    if (p.caseConversion == Case::Lower)
        return c.toLower();
    return c;
}

int EditMask::nextEditable(int from) const
{
    for (int i = std::max(from, 0); i < length(); ++i)
        if (isEditable(i))
            return i;
    return -1;
}

int EditMask::previousEditable(int from) const
{
    // A `from` past the end is clamped to the last position; an empty mask makes the loop start at
    // -1 and return -1.
    for (int i = std::min(from, length() - 1); i >= 0; --i)
        if (isEditable(i))
            return i;
    return -1;
}

QString EditMask::emptyText() const
{
    QString out;
    for (const Position& p : positions_)
        out += p.kind == Kind::Literal ? p.literal : blank_;
    return out;
}

QString EditMask::toEditText(const QString& value) const
{
    QString out = emptyText();
    if (value.isEmpty())
        return out;
    // A value exactly as long as the mask, with matching literals, is read position by position.
    // With mask "99/99" and separator '/', "12/05" lands as is, while "1205" fills positions 0, 1,
    // 3 and 4 in order.
    bool holdsLiterals = value.size() == length();
    for (int i = 0; holdsLiterals && i < length(); ++i)
        holdsLiterals = isEditable(i) || value[i] == positions_[i].literal;
    if (holdsLiterals) {
        for (int i = 0; i < length(); ++i)
            if (isEditable(i))
                out[i] = fit(i, value[i]).value_or(blank_);
        return out;
    }
    int pos = nextEditable(0);
    // Characters past the last editable position are dropped; one that does not fit becomes a
    // blank but still uses up its position.
    for (QChar c : value) {
        if (pos < 0)
            break;
        out[pos] = fit(pos, c).value_or(blank_);
        pos = nextEditable(pos + 1);
    }
    return out;
}

QString EditMask::valueOf(const QString& editText) const
{
    if (isEmpty())
        return editText;
    QString out;
    bool anyCharacter = false;
    for (int i = 0; i < length(); ++i) {
        const QChar c = i < editText.size() ? editText[i] : blank_;
        if (!isEditable(i)) {
            if (saveLiterals_)
                out += positions_[i].literal;
            continue;
        }
        // Both the blank character and a space count as blank and are stored as spaces.
        const bool isBlank = c == blank_ || c == u' ';
        anyCharacter = anyCharacter || !isBlank;
        out += isBlank ? QChar(u' ') : c;
    }
    // An all-blank entry gives an empty value even when literals are saved: with "99/99", "__/__"
    // gives "" and not "  /  ".
    return anyCharacter ? out : QString();
}

std::optional<int> EditMask::firstInvalid(const QString& text) const
{
    if (text.isEmpty())
        return std::nullopt;
    for (int i = 0; i < length(); ++i) {
        const Position& p = positions_[i];
        if (p.kind == Kind::Literal || !p.required)
            continue;
        // Past the end of the text every position is blank.
        const QChar c = i < text.size() ? text[i] : blank_;
        if (c == blank_ || (c == u' ' && p.kind != Kind::AnyChar))
            return i;
    }
    return std::nullopt;
}

} // namespace tamdesk::kit
