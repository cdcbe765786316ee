/*
 * A money field checks every assigned amount against an optional range, then rounds it to cents
 * with halves going to the even cent. Texts are parsed as typed amounts. Floats, integers and
 * money values all pass through the same check and rounding before the base Field stores them.
 */
#include "kit/TTamborelCurrencyField.h"

#include "kit/core/FieldInput.h"

#include "core/Error.h"
#include "l10n/Text.h"

#include <QLocale>
#include <QString>

namespace tamdesk::kit {

using db::Money;
using db::Value;

namespace {

// Gives the shortest decimal that reads back as the same double, so 0.1 appears in a message as
// "0.1".
QString shortest(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

Money roundedToCents(double amount) { return Money::fromRaw(Money::scale).timesRoundedToCents(amount, db::Rounding::HalfEven); }

} // namespace

TTamborelCurrencyField::TTamborelCurrencyField(db::Dataset& dataset, db::FieldSpec spec, int index)
    : db::Field(dataset, std::move(spec), index)
{
}

db::FieldFactory TTamborelCurrencyField::factory(double minValue, double maxValue)
{
    return [minValue, maxValue](db::Dataset& dataset, const db::FieldSpec& spec, int index) {
        auto field = std::make_unique<TTamborelCurrencyField>(dataset, spec, index);
        field->MinValue = minValue;
        field->MaxValue = maxValue;
        return std::unique_ptr<db::Field>(std::move(field));
    };
}

void TTamborelCurrencyField::checkRange(double amount) const
{
    // Both bounds at 0 turn the check off; otherwise the range is inclusive: with MinValue 0 and
    // MaxValue 100, 100 passes and 100.01 or -1 is refused.
    if ((MinValue != 0 || MaxValue != 0) && (amount < MinValue || amount > MaxValue)) {
        const QString message =
            l10n::text("%1 is not a valid value for field '%2'. The allowed range is %3 to %4.",
                       "%1 n'est pas une valeur valide pour le champ « %2 ». L'intervalle permis est de %3 à %4.")
                .arg(shortest(amount), QString::fromStdString(name()), shortest(MinValue), shortest(MaxValue));
        throw db::EDBEngineError(db::ErrorCode::ValueOutOfRange, message.toStdString());
    }
}

void TTamborelCurrencyField::setAsFloat(double v)
{
    checkRange(v);
    Field::setValue(Value(roundedToCents(v)));
}

void TTamborelCurrencyField::setValue(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Float:
        setAsFloat(v.toDouble());
        return;
    case Value::Kind::Integer:
        // An integer goes the float way, so 150 against a 0 to 100 range is refused like 150.0.
        setAsFloat(double(v.toInt()));
        return;
    case Value::Kind::Money: {
        const Money amount = v.toMoney();
        checkRange(amount.toDouble());
        Field::setValue(Value(amount.roundedToCents(db::Rounding::HalfEven)));
        return;
    }
    case Value::Kind::Text:
        setAsText(v.toText());
        return;
    // Other kinds go to the base Field with no range check or rounding.
    default:
        Field::setValue(v);
    }
}

// A text reads as a typed amount does (a trailing "-", the regional format's separators).
void TTamborelCurrencyField::setAsText(const std::string& text)
{
    const kitcore::FieldInput input = kitcore::ParseFieldText(db::FieldType::Money, QString::fromStdString(text));
    if (!input.accepted())
        throw db::EDBEngineError(db::ErrorCode::ValueOutOfRange, input.refusal.toStdString());
    // The parsed value comes back through setValue, so the range check and rounding apply to it
    // too; a null result clears the field instead.
    if (input.value.isNull())
        clear();
    else
        setValue(input.value);
}

} // namespace tamdesk::kit
