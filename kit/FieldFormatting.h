#pragma once
// How data fields show their values in the user's formats: dates in their display format (the
// short date format in force when none is set), money and floats through their display mask, and
// the edit mask a data-aware edit takes for a date field.
#include <QString>
#include <string>
#include <vector>

namespace tamdesk::db {
class Dataset;
class Field;
} // namespace tamdesk::db

namespace tamdesk::kit {

// Installs the field formatter of the engine (Field::displayText and editText); idempotent.
void InstallFieldFormatter();

// A field's value as text in `format` (see above).
std::string FormatFieldValue(const db::Field& field, const std::string& format);

// The date edit mask of a date field's display format; empty for other fields.
QString FieldEditMask(const db::Field& field);

// Gives every date field of the open datasets the date format as its display format, and so the
// date edit mask of that format as its edit mask.
void SetDateFieldMasks(const std::vector<db::Dataset*>& datasets, const QString& dateFormat);

} // namespace tamdesk::kit
