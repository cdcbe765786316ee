/*
 * Formats field values for display by the field's type and an optional format; the same function
 * is installed as the db layer's field formatter. Also derives date edit masks from date formats
 * and sets date formats across datasets. A null field formats as an empty string.
 */
#include "kit/FieldFormatting.h"
#include "kit/RegionalSettings.h"

#include "db/Dataset.h"
#include "db/Field.h"
#include "l10n/Formatter.h"

namespace tamdesk::kit {

namespace {

QString orDefault(const std::string& format, const QString& fallback)
{
    return format.empty() ? fallback : QString::fromStdString(format);
}

} // namespace

std::string FormatFieldValue(const db::Field& field, const std::string& format)
{
    if (field.isNull())
        return {};
    const l10n::Formatter formatter;
    switch (field.type()) {
    case db::FieldType::Date:
        // With no format given, dates and times fall back to the short date and long time formats
        // in force.
        return formatter.formatDate(orDefault(format, formatter.formats().shortDateFormat), field.asDate().toQDate())
            .toStdString();
    case db::FieldType::Time:
        return formatter
            .formatTime(orDefault(format, formatter.formats().longTimeFormat),
                        QTime::fromMSecsSinceStartOfDay(field.value().toTime().msecsSinceMidnight()))
            .toStdString();
    case db::FieldType::Money:
        // Money and Float with no format keep the field's own text instead of a default format.
        return format.empty() ? field.asText() : formatter.formatMoney(QString::fromStdString(format), field.asMoney()).toStdString();
    case db::FieldType::Float:
        return format.empty() ? field.asText() : formatter.formatFloat(QString::fromStdString(format), field.asFloat()).toStdString();
    case db::FieldType::Logical: {
        // "yes;no" names the two values.
        const size_t separator = format.find(';');
        if (separator == std::string::npos)
            return field.asText();
        // "Yes;No" gives "Yes" for true and "No" for false; a format with no semicolon is ignored.
        return field.asBoolean() ? format.substr(0, separator) : format.substr(separator + 1);
    }
    default:
        return field.asText();
    }
}

void InstallFieldFormatter() { db::Field::setFormatter(FormatFieldValue); }

QString FieldEditMask(const db::Field& field)
{
    // Only date fields get a mask; every other type gets an empty one.
    if (field.type() != db::FieldType::Date)
        return {};
    return DateMask(orDefault(field.displayFormat, l10n::Formatter().formats().shortDateFormat));
}

void SetDateFieldMasks(const std::vector<db::Dataset*>& datasets, const QString& dateFormat)
{
    for (db::Dataset* dataset : datasets)
        for (const auto& field : dataset->fields())
            if (field->type() == db::FieldType::Date) {
                // The edit format is cleared as well, so only the new display format stays set on
                // each date field.
                field->displayFormat = dateFormat.toStdString();
                field->editFormat.clear();
            }
}

} // namespace tamdesk::kit
