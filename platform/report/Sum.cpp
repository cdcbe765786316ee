/*
 * Keeps a running total in a QVariant whose type follows the values added: integers stay 64-bit
 * integers, money stays Money, and anything else falls back to double. add() reads the value
 * function once per call and folds it into the total. reset() makes the total invalid again.
 * exchangeTotal() lets a caller put a total in and take the old one out in one step.
 */
#include "report/Sum.h"

#include "core/Money.h"
#include "core/MoneyMetaType.h"

namespace tamdesk::report {

namespace {
bool isMoney(const QVariant& v) { return v.metaType() == QMetaType::fromType<db::Money>(); }

db::Money asMoney(const QVariant& v)
{
    if (isMoney(v))
        return v.value<db::Money>();
    if (v.metaType().id() == QMetaType::Double)
        return db::Money::fromDouble(v.toDouble());
    // Any other value is read as a whole number of money units, for example 7 becomes raw 7 ×
    // scale, which is money 7.
    return db::Money::fromRaw(db::Money::scale).times(std::int64_t(v.toLongLong()));
}

bool isInteger(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Money wins over integers and doubles so that a money total stays exact; integers stay integers.
QVariant added(const QVariant& total, const QVariant& value)
{
    // A row with no value still counts: an empty total becomes integer zero here, so hasValue() is
    // true once any row has been added.
    if (!value.isValid())
        return total.isValid() ? total : QVariant::fromValue(qint64(0));
    if (!total.isValid())
        return isInteger(value) ? QVariant::fromValue(value.toLongLong()) : value;
    if (isMoney(total) || isMoney(value))
        return QVariant::fromValue(asMoney(total) + asMoney(value));
    if (isInteger(total) && isInteger(value))
        return QVariant::fromValue(total.toLongLong() + value.toLongLong());
    // Mixed or other values add as doubles, for example int 3 plus double 0.5 gives 3.5.
    return QVariant(total.toDouble() + value.toDouble());
}
} // namespace

Sum::Sum(std::function<QVariant()> value, const Band& over, const Band* resetAfter) :
    value_(std::move(value)), over_(over), resetAfter_(resetAfter)
{
}

void Sum::add() { total_ = added(total_, value_()); }

void Sum::reset() { total_ = QVariant(); }

QVariant Sum::exchangeTotal(QVariant total)
{
    std::swap(total, total_);
    return total;
}

} // namespace tamdesk::report
