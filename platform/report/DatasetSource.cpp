/*
 * Adapts a data-engine dataset to the report's row cursor. Cursor moves pass straight to the
 * dataset, and fields are found by a case-insensitive scan of their names. Each value is then
 * converted from the engine's tagged value to a QVariant of the matching Qt type.
 */
#include "report/DatasetSource.h"

#include "db/Dataset.h"
#include "core/MoneyMetaType.h"

#include <QDate>
#include <QTime>

namespace tamdesk::report {

void DatasetSource::first() { dataset_.first(); }

void DatasetSource::next() { dataset_.next(); }

void DatasetSource::prior() { dataset_.prior(); }

bool DatasetSource::eof() const { return dataset_.eof(); }

int DatasetSource::fieldIndex(const QString& name) const
{
    const auto& fields = dataset_.fields();
    // This is a linear scan where the first match wins: with fields "Total" and "TOTAL", looking
    // up "total" returns the earlier index.
    for (std::size_t n = 0; n < fields.size(); ++n)
        if (QString::fromStdString(fields[n]->name()).compare(name, Qt::CaseInsensitive) == 0)
            return int(n);
    return -1;
}

QVariant DatasetSource::value(int field) const
{
    const auto& fields = dataset_.fields();
    // An out-of-range index, including the -1 that fieldIndex returns for an unknown name, or an
    // empty dataset yields an invalid QVariant, which is the report's null.
    if (field < 0 || field >= int(fields.size()) || dataset_.isEmpty())
        return {};
    return toVariant(fields[field]->value());
}

std::optional<qint64> DatasetSource::rowCount() const
{
    return dataset_.recordCount();
}

QVariant DatasetSource::toVariant(const db::Value& value)
{
    using Kind = db::Value::Kind;
    switch (value.kind()) {
    case Kind::Null: return {};
    case Kind::Integer: return QVariant::fromValue(qint64(value.toInt()));
    case Kind::Float: return value.toDouble();
    case Kind::Text: return QString::fromStdString(value.toText());
    case Kind::Money: return QVariant::fromValue(value.toMoney());
    case Kind::Date: return value.toDate().toQDate();
    case Kind::Time: return QTime::fromMSecsSinceStartOfDay(value.toTime().msecsSinceMidnight());
    case Kind::Logical: return value.toBool();
    case Kind::Bytes: {
        const db::Bytes bytes = value.toBytes();
        // The QByteArray constructor copies the raw bytes, so the result does not depend on the
        // bytes object.
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    }
    // This is reached only for a kind that the switch does not list, and it reads as null.
    return {};
}

} // namespace tamdesk::report
