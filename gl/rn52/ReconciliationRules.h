#pragma once
// The rules of the bank reconciliation, apart from any window: which bank items a statement date
// shows, the deposits and cheques still in circulation, the book balance of the bank account for a
// period, the difference, and the checks on the period and the statement date. Everything the
// screen and the printed reconciliation show is computed here from the items as they are tagged now.
#include "core/Money.h"
#include "kit/core/TypedPeriod.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tamdesk::ledger {
class AccountBalances;
}

namespace tamdesk::gl {

// One bank item of concil.
struct ReconciliationItem {
    std::int64_t id = 0;
    int type = 0; // 1 deposit, 2 payables cheque, 3 payroll cheque
    QString reference;
    QString code;
    QString name;
    QDate date;
    db::Money amount; // as posted to the bank account: deposits positive, cheques negative
    bool tagged = false;
};

inline constexpr int DepositItem = 1;
inline constexpr int ChequeItem = 2;
inline constexpr int PayrollChequeItem = 3;

// The items dated on or before the statement date, in the order given.
std::vector<ReconciliationItem> itemsShown(const std::vector<ReconciliationItem>& items, QDate statementDate);

// The identities of the shown items of one type that are not tagged yet.
std::vector<std::int64_t> untaggedOfType(const std::vector<ReconciliationItem>& shown, int type);
// The identities of the tagged items among those shown.
std::vector<std::int64_t> taggedItems(const std::vector<ReconciliationItem>& shown);

// The untagged shown items added up: deposits (type 1) and cheques (every other type).
struct Circulation {
    db::Money deposits;
    db::Money cheques;
};
Circulation inCirculation(const std::vector<ReconciliationItem>& shown);

// What the user types on the second tab, each with the sign that brings the statement to the books.
struct AdditionalAmounts {
    db::Money statementBalance;
    db::Money bankCharges;
    db::Money lineOfCreditInterest;
    db::Money longTermInterest;
    std::array<db::Money, 3> otherCharges;
};

// The opening balance plus the movements of periods 1 to `period` (0 to 13) of the current year.
db::Money bookBalance(const ledger::AccountBalances& account, int period);

// Statement balance + every additional amount + the sums in circulation - the book balance.
db::Money difference(const AdditionalAmounts& amounts, const Circulation& circulation, db::Money bookBalance);

// An amount typed in the regional format (thousands separators allowed, a trailing or leading
// minus), rounded to cents halves to even as every currency field is; empty text is zero.
std::optional<db::Money> typedAmount(const QString& typed, QChar decimalSeparator, QChar thousandSeparator);
QString amountMessage();

// The period typed: a whole number, one of the periods the ledger posts into (the ledger's period
// may stand at 13 in a year of twelve).
kitcore::TypedPeriod reconciliationPeriod(const QString& typed);
QString statementDateMessage();

// Everything one reconciliation shows, computed at once from the items as they are now.
struct Reconciliation {
    int period = 0;
    QDate statementDate;
    AdditionalAmounts amounts;
    db::Money bookBalance;
    std::vector<ReconciliationItem> shown;
    Circulation circulation;
    db::Money difference;
    // The untagged shown items by type, then date and reference: the printed list.
    std::vector<ReconciliationItem> inCirculation() const;
};

Reconciliation reconcile(const std::vector<ReconciliationItem>& items, int period, QDate statementDate,
                         const AdditionalAmounts& amounts, db::Money bookBalance);

} // namespace tamdesk::gl
