/*
 * Turns the label form's text into lines, sizes and a minimum balance, each returned with an empty
 * refusal when accepted or a message in the user's language when not. It also works out which
 * items a run prints. firstRunStates gives the states before any run; runStates needs the previous
 * run's states, so a caller keeps each result to pass to the next run.
 */
#include "LabelRules.h"

#include "kit/core/FieldInput.h"
#include "kit/core/WholeNumber.h"

namespace tamdesk::arap {

TypedLine readLine(const QString& typed, const l10n::Text& caption)
{
    // A blank or whitespace-only edit means no line, and it is not refused.
    if (typed.trimmed().isEmpty())
        return {};
    // Only 0 to HighestLine is accepted; for example "100" is refused with the item's caption in
    // the message.
    if (const auto line = kitcore::wholeNumber(typed, {0, HighestLine}))
        return {int(*line), {}};
    return {std::nullopt, l10n::text("%1: the line must be a whole number from 0 to %2.",
                                     "%1 : la ligne doit être un nombre entier de 0 à %2.")
                              .arg(caption(), QString::number(HighestLine))};
}

TypedSize readSize(const QString& typed, const LabelSize& size, int most)
{
    if (const auto number = kitcore::wholeNumber(typed, {1, most}))
        return {int(*number), {}};
    return {0, l10n::text("%1: enter a whole number from 1 to %2.", "%1 : inscrire un nombre entier de 1 à %2.")
                   .arg(size.caption(), QString::number(most))};
}

TypedBalance readMinimumBalance(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return {};
    // The text is parsed as a money field, and a refusal carries the parser's own message.
    const kitcore::FieldInput input = kitcore::ParseFieldText(db::FieldType::Money, typed);
    if (!input.accepted())
        return {std::nullopt, input.refusal};
    return {input.value.toMoney(), {}};
}

std::vector<ItemState> firstRunStates(const LabelKind& kind)
{
    std::vector<ItemState> states(kind.items.size());
    for (std::size_t i = 0; i < kind.items.size(); ++i)
        states[i].printed = kind.items[i].code == kind.printedAtFirstRun;
    return states;
}

std::vector<ItemState> runStates(const LabelKind& kind, const std::vector<std::optional<int>>& typed,
                                 const std::vector<ItemState>& last)
{
    std::vector<ItemState> states(kind.items.size());
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (typed[i])
            states[i] = {*typed[i] != 0, *typed[i]};
        else if (kind.emptyEditKeepsState)
            states[i] = last[i];
    }
    return states;
}

} // namespace tamdesk::arap
