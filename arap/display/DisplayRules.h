#pragma once
// What the client and supplier displays hand out as text when a row is dragged into another
// application: a card of ten lines, a list of tab-joined lines, statement rows of tab-joined fields;
// and the words they show for a row's type. No widgets, no database.
#include "subledger/Side.h"

#include "core/Money.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tamdesk::l10n {
class Formatter;
}

namespace tamdesk::arap {

// The ten fields of a client's (supplier's) card, in the order they are dragged: code, name, the two
// address lines, city, province, country, postal code, contact and telephone.
using CardFields = std::array<QString, 10>;
std::array<std::string, 10> cardFieldNames(subledger::Side side);

// One client dragged alone: each field on its own line.
QString cardDragText(const CardFields& card);
// One client of a dragged list: the ten fields joined by TABs.
QString cardListLine(const CardFields& card);

// The name of a row's type in the language ("Receipt" / "Recette" for a client's "2"); empty for a
// code that names no type.
QString rowTypeLabel(subledger::Side side, std::string_view code, int languageId);

// One row of a statement as dragged: party, invoice, reference, the salesrep on the receivables side
// only, date (regional short date), the type's code, due date and the amount with thousands
// separators and two decimals, joined by TABs. An empty date is an empty field.
struct StatementRow {
    QString party;
    QString invoice;
    QString reference;
    QString salesrep;
    std::optional<QDate> date;
    QString type;
    std::optional<QDate> dueDate;
    db::Money amount;
};
QString statementLine(subledger::Side side, const StatementRow& row, const l10n::Formatter& formats);

} // namespace tamdesk::arap
