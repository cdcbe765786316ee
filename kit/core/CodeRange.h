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

// A range of codes compared as text (clients, suppliers, salesreps): string order by code point,
// the order of the tables' own indexes on both storages, so "S10" lies between "S1" and "S2". An
// empty or blank bound leaves its side open; bounds the wrong way round select nothing.
struct TextRange {
    std::optional<QString> from;
    std::optional<QString> to;
    bool contains(const QString& code) const;
};

TextRange textRange(const QString& from, const QString& to);

// The same with the bounds as typed: only an empty bound is open, and blanks around a code take
// part in the comparison (" C1" sorts before "A").
TextRange typedTextRange(const QString& from, const QString& to);

// Whether a From/To pair is the wrong way round: From lies after a To that is not empty. The
// selection forms empty such a pair rather than print nothing from it.
bool isInverted(const QString& from, const QString& to);

} // namespace tamdesk::kitcore
