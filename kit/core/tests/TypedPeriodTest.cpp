// One table for every typed period: the range, what a text that is no number means, and the
// refusal each module words, in both languages.
#include "kit/core/TypedPeriod.h"

#include "l10n/LanguageManager.h"

#include <gtest/gtest.h>

namespace tamdesk::kitcore {
namespace {

// The %1 is filled with the rule's maximum: "13" against the 0 to 12 rule is refused as "From 0 to
// 12.".
const l10n::Text upTo{"From 0 to %1.", "De 0 à %1."};
// A refusal with no placeholder, shown word for word whatever the bounds of the rule that carries
// it.
const l10n::Text plain{"Bad period.", "Mauvaise période."};

TEST(TypedPeriod, TakesTheRangeAndWordsTheRefusal)
{
    struct Case {
        const char* text;
        PeriodRule rule;
        std::optional<int> period;
        const char* english; // the refusal; empty when taken
        const char* french;
    };
    // A PeriodRule's fields, in order, are the minimum, the maximum, whether a text that is no
    // number counts as zero, and the refusal; with that flag false, "", "x" and out-of-range
    // numbers all get the same refusal.
    const PeriodRule oneTo13{1, 13, false, plain};
    // With the flag true, "" and "abc" give 0 and no refusal, while "-1" and "14" still fall
    // outside 0 to 13 and are refused.
    const PeriodRule zeroTo13AsZero{0, 13, true, notAValidPeriod};
    const PeriodRule companys{0, 12, false, upTo};
    const Case cases[] = {
        {"1", oneTo13, 1, "", ""},
        {" 13 ", oneTo13, 13, "", ""},
        {"0", oneTo13, std::nullopt, "Bad period.", "Mauvaise période."},
        {"14", oneTo13, std::nullopt, "Bad period.", "Mauvaise période."},
        {"x", oneTo13, std::nullopt, "Bad period.", "Mauvaise période."},
        {"", oneTo13, std::nullopt, "Bad period.", "Mauvaise période."},
        {"", zeroTo13AsZero, 0, "", ""},
        {"abc", zeroTo13AsZero, 0, "", ""},
        {"-1", zeroTo13AsZero, std::nullopt, "Not a valid period number.", "Vous avez entré un numéro non-valide."},
        {"14", zeroTo13AsZero, std::nullopt, "Not a valid period number.", "Vous avez entré un numéro non-valide."},
        {"12", companys, 12, "", ""},
        {"13", companys, std::nullopt, "From 0 to 12.", "De 0 à 12."},
        {"99999999999", anyWholePeriod, std::nullopt, "Not a valid period number.",
         "Vous avez entré un numéro non-valide."},
        {"-3", anyWholePeriod, -3, "", ""},
        {"1.5", anyWholePeriod, std::nullopt, "Not a valid period number.", "Vous avez entré un numéro non-valide."},
    };
    // Each case runs once per language, and the language is set before the call, because the
    // refusal is worded in whichever language is current when typedPeriod runs.
    for (const Case& c : cases) {
        for (const auto& [language, refusal] : {std::pair{l10n::English, c.english}, std::pair{l10n::French, c.french}}) {
            l10n::LanguageManager::instance().setCurrent(language);
            const TypedPeriod typed = typedPeriod(QString::fromUtf8(c.text), c.rule);
            EXPECT_EQ(typed.period, c.period) << '"' << c.text << '"';
            EXPECT_EQ(typed.refusal, QString::fromUtf8(refusal)) << '"' << c.text << '"';
        }
    }
    // The loop ends with French current; resetting to English keeps later tests in the same
    // process from starting in French.
    l10n::LanguageManager::instance().setCurrent(l10n::English);
}

} // namespace
} // namespace tamdesk::kitcore
