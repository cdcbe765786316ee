/*
 * Parses typed text by the field's type, display format and range, then stores it. The parser's
 * refusal and the field's own out-of-range error both become InvalidInputError.
 */
#include "kit/FieldEntry.h"

#include "kit/TTamborelCustomMaskEdit.h"
#include "kit/core/FieldInput.h"

#include "db/Field.h"
#include "core/Error.h"

namespace tamdesk::kit {

void StoreFieldText(db::Field& field, const QString& typed)
{
    const kitcore::FieldInput input = kitcore::ParseFieldText(field.type(), typed, QString::fromStdString(field.displayFormat), field.range);
    if (!input.accepted())
        throw InvalidInputError(input.refusal);
    try {
        switch (field.type()) {
        case db::FieldType::Integer:
        case db::FieldType::Smallint:
        case db::FieldType::AutoInc:
        case db::FieldType::Float:
        case db::FieldType::Money:
        case db::FieldType::Date:
        // These types take the parsed value; every other type is given the raw typed text to
        // convert itself.
        case db::FieldType::Logical: field.setValue(input.value); break;
        default: field.setAsText(typed.toStdString());
        }
    } catch (const db::EDBEngineError& e) {
        // A field class that refuses the value (an amount outside its range) says why.
        if (!e.is(db::ErrorCode::ValueOutOfRange))
            throw;
        throw InvalidInputError(QString::fromStdString(e.last().message));
    }
}

} // namespace tamdesk::kit
