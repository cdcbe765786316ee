#pragma once
// How many decimals a numeric mask of the formatter shows: what a typed number may hold to be
// shown as it is.
#include <QString>

#include <optional>

namespace tamdesk::l10n {

// The most decimals the mask shows of a positive value ("#,##0.00" 2, "0.0#" 2, "0" none); nothing
// for a mask without digits (no number's mask).
std::optional<int> maskDecimals(const QString& mask);

// `value` rounded to the decimals the mask shows (maskDecimals), halves away from zero from its
// shortest decimal form, as the mask shows it: 2.555 under "0.00" is 2.56. A mask without digits
// leaves the value as it is.
double roundedToMaskDecimals(double value, const QString& mask);

} // namespace tamdesk::l10n
