#include "report/ValueText.h"

#include "core/Money.h"
#include "core/MoneyMetaType.h"
#include "l10n/Formatter.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdint>
#include <optional>

namespace tamdesk::report {

namespace {
constexpr int memoBits = 10;
constexpr std::size_t memoEntries = std::size_t(1) << memoBits; // more than the days of a few years

// The key of a value whose equal values print alike under any mask: whole numbers, dates and money
// (a double's zero has a sign, a date and time a zone); nothing for any other value.
std::optional<std::uint64_t> memoKey(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<db::Money>())
        return std::uint64_t(value.value<db::Money>().raw());
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return std::uint64_t(value.toLongLong());
    case QMetaType::QDate:
        return std::uint64_t(value.toDate().toJulianDay());
    default:
        return std::nullopt;
    }
}

bool sameValue(const QVariant& kept, const QVariant& value)
{
    return kept.metaType() == value.metaType() && memoKey(kept) == memoKey(value);
}
} // namespace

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

QString ValueTextMemo::text(const QVariant& value, const QString& mask, const l10n::Formatter& formatter)
{
    const std::optional<std::uint64_t> key = memoKey(value);
    if (!key)
        return valueText(value, mask, formatter);
    if (entries_.empty() || mask != mask_) {
        entries_.assign(memoEntries, Entry{});
        mask_ = mask;
    }
    // Mixed so that neighbouring days and numbers fall in different entries.
    Entry& entry = entries_[(*key * 0x9E3779B97F4A7C15u) >> (64 - memoBits)];
    if (!sameValue(entry.value, value)) {
        entry.text = valueText(value, mask, formatter);
        entry.value = value;
    }
    return entry.text;
}

} // namespace tamdesk::report
