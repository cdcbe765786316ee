#pragma once
// The rules of the sales and purchases entry screen, without a window: the nine distribution rows
// and their totals, the invoice number's check on leaving its field, and the checks of Accept in
// the order a side runs them. The invoice number's rule is the subledger's.
#include "EntrySide.h"

#include "subledger/RowType.h"
#include "subledger/SaleEntry.h"

#include "core/Money.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace tamdesk::arap {

inline constexpr int gridRows = subledger::MaxSaleRows;

using subledger::RowType;

// The type of the list's entry at `index` (Sale when out of the list).
RowType typeAtIndex(int index);

// The account of a row from its text: empty or not a whole number reads as 0.
std::int64_t accountOf(const QString& text);

// The twenty amounts of the screen: a debit and a credit per row (rows 1 to 9) and their totals.
class GridAmounts {
public:
    // A row outside 1..9 reads as 0 and takes nothing.
    db::Money debit(int row) const;
    db::Money credit(int row) const;
    void setDebit(int row, db::Money amount);
    void setCredit(int row, db::Money amount);
    db::Money totalDebit() const { return totalDebit_; }
    db::Money totalCredit() const { return totalCredit_; }
    bool hasAmount(int row) const { return debit(row) != db::Money() || credit(row) != db::Money(); }

    // Leaving a row's debit cell that held `remembered` when it was entered: a debit clears the
    // row's credit (out of the credit total too), and the debit total follows the change. Leaving
    // a credit cell is the same with the sides exchanged. A row never keeps both.
    void leaveDebit(int row, db::Money remembered);
    void leaveCredit(int row, db::Money remembered);

    void clear() { *this = GridAmounts(); }

private:
    std::array<db::Money, gridRows> debits_{};
    std::array<db::Money, gridRows> credits_{};
    db::Money totalDebit_;
    db::Money totalCredit_;
};

// The first row whose account is 0, or 1 when every row has one.
int firstFreeRow(const std::array<std::int64_t, gridRows>& accounts);

// What Accept checks before posting.
struct AcceptScreen {
    RowType type = RowType::Sale;
    QString invoice;
    QString reference;
    bool cashSale = false;
    std::array<std::int64_t, gridRows> accounts{};
    GridAmounts amounts;
    std::int64_t controlAccount = 0;
};

struct AcceptRefusal {
    AcceptStep step;
    EntryMessage message;
    int row = 0; // the row of the balance (1) and cash-sale checks
};

struct AcceptCheck {
    std::optional<AcceptRefusal> refusal;
    bool markedPosting = false; // the refusal, if any, came after the parameter was set to "Y"
};

// Runs a side's checks in its order and stops at the first refusal.
AcceptCheck checkAccept(const EntrySide& side, const AcceptScreen& screen);

// The form's caption: its text, the period in decimal, " : " and the period's month.
QString periodCaption(const QString& caption, int period, const QString& month);

} // namespace tamdesk::arap
