#pragma once
// How many decimals a numeric mask of the formatter shows: what a typed number may hold to be
// shown as it is.
#include <QString>

#include <optional>

namespace tamdesk::l10n {

// The most decimals the mask shows of a positive value ("#,##0.00" 2, "0.0#" 2, "0" none); nothing
// for a mask without digits (no number's mask).
std::optional<int> maskDecimals(const QString& mask);

} // namespace tamdesk::l10n
