/*
 * Reads a typed period within a PeriodRule's bounds, takes a text that is no number as 0 where the
 * rule allows, and otherwise returns the rule's refusal.
 */
#include "kit/core/TypedPeriod.h"
#include "kit/core/WholeNumber.h"

namespace tamdesk::kitcore {

TypedPeriod typedPeriod(const QString& text, const PeriodRule& rule)
{
    bool beyond = false;
    auto period = wholeNumber(text, {rule.first, rule.last}, &beyond);
    // Only a text that is no number at all becomes 0, never one beyond the bounds, and only when 0
    // lies between first and last.
    if (!period && !beyond && rule.noNumberIsZero && rule.first <= 0 && rule.last >= 0)
        period = 0;
    if (period)
        return {int(*period), {}};
    QString refusal = rule.refusal();
    if (refusal.contains(QStringLiteral("%1")))
        refusal = refusal.arg(rule.last);
    return {std::nullopt, refusal};
}

} // namespace tamdesk::kitcore
