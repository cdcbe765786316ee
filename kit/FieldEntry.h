#pragma once
// What the user typed for a data field, stored in it: the text is read as the field's type in the
// field's display format, within the field's range, and set as its value. The data-aware edit and the grid's cells share it.
#include <QString>

namespace tamdesk::db {
class Field;
}

namespace tamdesk::kit {

// A text the field cannot hold raises InvalidInputError with the reason in the user's language
// and leaves the field unchanged.
void StoreFieldText(db::Field& field, const QString& typed);

} // namespace tamdesk::kit
