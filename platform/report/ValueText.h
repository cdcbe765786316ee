#pragma once
// The text a data or calculated item prints for a value: money, numbers, dates and times through
// the system's formatter and the item's mask; text as it is; null as nothing.
#include <QString>
#include <QVariant>

#include <vector>

namespace tamdesk::l10n {
class Formatter;
}

namespace tamdesk::report {

QString valueText(const QVariant& value, const QString& mask, const l10n::Formatter& formatter);

// The texts one item gave its values lately, given again for the same value and mask without
// formatting it again: a ledger's lines print a year's few hundred dates, its periods and journals
// over and over. Only values whose equality means the same text are kept (whole numbers, dates and
// money), in a fixed number of entries.
class ValueTextMemo {
public:
    QString text(const QVariant& value, const QString& mask, const l10n::Formatter& formatter);

private:
    struct Entry {
        QVariant value;
        QString text;
    };
    std::vector<Entry> entries_; // made at the first value kept
    QString mask_;               // the mask of every text kept
};

} // namespace tamdesk::report
