#include "report/ValueText.h"

#include "core/Money.h"
#include "core/MoneyMetaType.h"
#include "l10n/Formatter.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace tamdesk::report {

QString valueText(const QVariant& value, const QString& mask, const l10n::Formatter& formatter)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<db::Money>())
        return formatter.formatMoney(mask, value.value<db::Money>());
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        if (mask.isEmpty())
            return QString::number(value.toLongLong());
        // Integers go through Money so that large values keep every digit.
        return formatter.formatMoney(
            mask, db::Money::fromRaw(db::Money::scale).times(std::int64_t(value.toLongLong())));
    case QMetaType::Double:
        return formatter.formatFloat(mask, value.toDouble());
    case QMetaType::QDate:
        return mask.isEmpty() ? formatter.shortDate(value.toDate())
                              : formatter.formatDate(mask, value.toDate());
    case QMetaType::QTime:
        return formatter.formatTime(mask.isEmpty() ? formatter.formats().longTimeFormat : mask,
                                    value.toTime());
    case QMetaType::QDateTime:
        return formatter.formatDateTime(mask.isEmpty() ? formatter.formats().shortDateFormat : mask,
                                        value.toDateTime());
    default:
        return value.toString();
    }
}

} // namespace tamdesk::report
