/*
 * Reads an optionally signed run of digits, after trimming blanks, as a 64-bit number within the
 * caller's bounds. Through beyond it tells a number too large for 64 bits or outside the bounds
 * from a text that is no number.
 */
#include "kit/core/WholeNumber.h"

#include <QRegularExpression>

namespace tamdesk::kitcore {

std::optional<std::int64_t> wholeNumber(const QString& text, NumberBounds bounds, bool* beyond)
{
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    // Cleared first, so that every path returning nothing for a text that is no number leaves it
    // false.
    if (beyond)
        *beyond = false;
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    bool fits = false;
    // fits turns false when the digits overflow a qlonglong, which is reported as beyond, just as
    // a value outside the bounds is.
    const qlonglong value = trimmed.toLongLong(&fits);
    if (!fits || value < bounds.low || value > bounds.high) {
        if (beyond)
            *beyond = true;
        return std::nullopt;
    }
    return std::int64_t(value);
}

std::optional<int> wholeInt(const QString& text)
{
    const auto value = wholeNumber(text, intBounds);
    return value ? std::optional<int>(int(*value)) : std::nullopt;
}

} // namespace tamdesk::kitcore
