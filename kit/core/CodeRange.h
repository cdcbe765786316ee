#pragma once
// A range of accounts or codes typed as From and To in a report's selection. An empty bound leaves
// its side open. A bound that is no whole number is read one of two ways, as each report's
// selection says: the side stays open, or the bound is 0. Bounds typed the wrong way round
// select nothing; they are not swapped.
#include <QString>

#include <cstdint>
#include <optional>

namespace tamdesk::kitcore {

enum class NoNumberBound { Open, Zero };

struct CodeRange {
    std::optional<std::int64_t> from;
    std::optional<std::int64_t> to;
    bool contains(std::int64_t code) const { return (!from || code >= *from) && (!to || code <= *to); }
};

CodeRange codeRange(const QString& from, const QString& to, NoNumberBound noNumber = NoNumberBound::Open);

} // namespace tamdesk::kitcore
