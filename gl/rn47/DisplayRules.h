#pragma once
// What the account display computes and what it hands out as text: the account a context names,
// the totals of an account's column sets, and the tab-separated lines that a drag carries into
// another application. No widgets, no database.
#include "core/Money.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace tamdesk::l10n {
class Formatter;
}
namespace tamdesk::ledger {
class AccountBalances;
}

namespace tamdesk::gl {

// The account number `Link_parameter` names: its trimmed text as an integer; nothing for an empty
// text or one that is not a number.
std::optional<std::int64_t> linkedAccount(std::string_view parameter);

// The totals of an account: each the sum of the fourteen columns of its set (an empty column
// counts as nothing), so the current total is the balance: opening plus every movement of the year.
struct AccountTotals {
    db::Money budget;
    db::Money current;
    db::Money lastYear;
};
AccountTotals accountTotals(const ledger::AccountBalances& account);

// Dragging one account: its number, description and type, each on its own line.
QString accountDragText(std::int64_t account, const QString& description, const QString& type);
// One account of a dragged list: number, description and type, each followed by a TAB.
QString accountListLine(std::int64_t account, const QString& description, const QString& type);

// One posted line of gla as dragged: account, period, journal, date (regional short date), type,
// reference and amount (thousands separators, two decimals), separated by TABs.
struct PostedLine {
    std::int64_t account = 0;
    std::int64_t period = 0;
    std::int64_t journal = 0;
    std::optional<QDate> date;
    QString type;
    QString reference;
    db::Money amount;
};
QString postedLineText(const PostedLine& line, const l10n::Formatter& formats);

} // namespace tamdesk::gl
