#pragma once
// The text a data or calculated item prints for a value: money, numbers, dates and times through
// the system's formatter and the item's mask; text as it is; null as nothing.
#include <QString>
#include <QVariant>

namespace tamdesk::l10n {
class Formatter;
}

namespace tamdesk::report {

QString valueText(const QVariant& value, const QString& mask, const l10n::Formatter& formatter);

} // namespace tamdesk::report
