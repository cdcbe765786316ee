/*
 * Rounds a copied number to its field's displayed decimals before storing it as a float.
 */
#include "kit/core/CopiedNumber.h"

#include "db/Field.h"
#include "l10n/MaskDecimals.h"

namespace tamdesk::kitcore {

void StoreAsShown(db::Field& field, double value)
{
    field.setAsFloat(l10n::roundedToMaskDecimals(value, QString::fromStdString(field.displayFormat)));
}

} // namespace tamdesk::kitcore
