#include "kit/TTamborelCurrencyField.h"

#include "core/Error.h"
#include "l10n/LanguageManager.h"
#include "l10n/Text.h"

#include <QLocale>
#include <QString>
#include <charconv>

namespace tamdesk::kit {

using db::Money;
using db::Value;

namespace {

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
    default:
        Field::setValue(v);
    }
}

void TTamborelCurrencyField::setAsText(const std::string& text)
{
    QString t = QString::fromStdString(text).trimmed();
    if (t.endsWith(u'-')) {
        t.chop(1);
        t = u'-' + t.trimmed();
    } else if (t.startsWith(u'+')) {
        t.remove(0, 1);
    }
    if (t.isEmpty()) {
        clear();
        return;
    }
    // Typed amounts use the decimal separator in force.
    t.replace(l10n::formatsInForce().decimalSeparator, u'.');
    const std::string s = t.toStdString();
    double amount = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), amount);
    if (error != std::errc() || end != s.data() + s.size())
        throw db::EDBEngineError(db::ErrorCode::ValueOutOfRange,
                                 l10n::text("'%1' is not a valid amount.", "« %1 » n'est pas un montant valide.")
                                     .arg(QString::fromStdString(text))
                                     .toStdString());
    setAsFloat(amount);
}

} // namespace tamdesk::kit
