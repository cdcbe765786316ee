#pragma once
// The territory pattern of the client and supplier reports: which territories a typed pattern
// selects.
#include <QString>

namespace tamdesk::arap {

// Whether `territory` answers `pattern`. An empty pattern selects every territory. Otherwise each
// of the pattern's first three positions that holds neither a blank nor "?" must hold the same
// character in the territory, and a pattern shorter than three ends the territory where it ends:
// "A" selects the territory A alone, "A??" (or "A" and two blanks) every territory beginning with
// A, "?B" the two-character territories with B second. Neither text is read past its end.
bool territoryMatches(const QString& pattern, const QString& territory);

} // namespace tamdesk::arap
