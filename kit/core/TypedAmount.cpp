/*
 * Reads a typed amount through the Money field parser, keeps its refusal, and rounds an accepted
 * value to cents, halves to even.
 */
#include "kit/core/TypedAmount.h"

#include "kit/core/FieldInput.h"

namespace tamdesk::kitcore {

TypedAmount ParseAmountText(const QString& typed)
{
    const FieldInput input = ParseFieldText(db::FieldType::Money, typed);
    if (!input.accepted())
        return {db::Money(), input.refusal};
    return {input.value.isNull() ? db::Money() : input.value.toMoney().roundedToCents(db::Rounding::HalfEven), {}};
}

} // namespace tamdesk::kitcore
