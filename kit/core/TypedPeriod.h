#pragma once
// A period typed in a selection or a settings field. Modules differ in the periods they take (1 to
// 13, 0 to 13, up to the company's number of periods), in what a text that is no number means
// (refused, or period 0 as some reports read it) and in the words of their refusal; each module
// states those in one PeriodRule and reads every typed period through typedPeriod().
#include "l10n/Text.h"

#include <QString>

#include <limits>
#include <optional>

namespace tamdesk::kitcore {

struct PeriodRule {
    int first = 1;
    int last = 13;
    bool noNumberIsZero = false; // a text that is no whole number reads as period 0
    l10n::Text refusal;          // "%1" in it, when there, is the last period
};

struct TypedPeriod {
    std::optional<int> period; // when taken
    QString refusal;           // in the current language, when not
};

TypedPeriod typedPeriod(const QString& text, const PeriodRule& rule);

// The refusal of the reports that read the period as any whole number or as 0 to 13.
inline constexpr l10n::Text notAValidPeriod{"Not a valid period number.", "Vous avez entré un numéro non-valide."};
// Reports whose period selects lines by equality take any whole number.
inline constexpr PeriodRule anyWholePeriod{std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), false,
                                           notAValidPeriod};

} // namespace tamdesk::kitcore
