#pragma once
// A whole number read from a text (a typed selection, a setting, a stored code): blanks around it
// are ignored, a leading + or - is taken, anything else than digits is not a number. `low` and
// `high` bound what the caller can hold (an int, a period); a number beyond them is refused too,
// and `beyond`, when given, tells that case from a text that is no number at all.
#include <QString>

#include <cstdint>
#include <limits>
#include <optional>

namespace tamdesk::kitcore {

struct NumberBounds {
    std::int64_t low = std::numeric_limits<std::int64_t>::min();
    std::int64_t high = std::numeric_limits<std::int64_t>::max();
};

inline constexpr NumberBounds intBounds{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

std::optional<std::int64_t> wholeNumber(const QString& text, NumberBounds bounds = {}, bool* beyond = nullptr);

// The same within an int, for the callers that hold one.
std::optional<int> wholeInt(const QString& text);

} // namespace tamdesk::kitcore
