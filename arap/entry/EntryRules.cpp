/*
 * Holds the entry screen's rules without any window: row access with bounds checks, the running
 * debit and credit totals, reading an account from text, finding the first free row, and the
 * Accept checks. checkAccept walks a side's acceptSteps in their given order and asks refusalAt
 * about each one. It stops at the first refusal and records whether MarkPosting had already been
 * passed. In GridAmounts the totals change only in leaveDebit, leaveCredit and clear. setDebit and
 * setCredit change a cell without touching either total.
 */
#include "EntryRules.h"

#include "kit/core/WholeNumber.h"

namespace tamdesk::arap {

namespace {
bool inGrid(int row)
{
    // Rows count from 1, so row 0 and row gridRows + 1 fall outside: accessors then read zero and
    // setters do nothing.
    return row >= 1 && row <= gridRows;
}
} // namespace

RowType typeAtIndex(int index)
{
    // An index of -1, which a combo box reports when it has no current item, reads as Sale, as
    // does any index past the list.
    return index >= 0 && index < int(subledger::EntryTypes.size()) ? subledger::EntryTypes[std::size_t(index)]
                                                                     : RowType::Sale;
}

std::int64_t accountOf(const QString& text)
{
    // Empty text and text that is not a whole number both give 0, the same value as a row with no
    // account.
    return kitcore::wholeInt(text).value_or(0);
}

db::Money GridAmounts::debit(int row) const
{
    return inGrid(row) ? debits_[row - 1] : db::Money();
}

db::Money GridAmounts::credit(int row) const
{
    return inGrid(row) ? credits_[row - 1] : db::Money();
}

void GridAmounts::setDebit(int row, db::Money amount)
{
    if (inGrid(row))
        debits_[row - 1] = amount;
}

void GridAmounts::setCredit(int row, db::Money amount)
{
    if (inGrid(row))
        credits_[row - 1] = amount;
}

void GridAmounts::leaveDebit(int row, db::Money remembered)
{
    if (!inGrid(row))
        return;
    // Only a nonzero debit clears the credit; leaving the debit at zero keeps whatever credit the
    // row had.
    if (debit(row) != db::Money()) {
        totalCredit_ -= credit(row);
        setCredit(row, {});
    }
    // The total follows the change rather than being summed again: with a remembered 50, a new 80
    // and a total of 200, the total becomes 230. This holds only if `remembered` is the cell's
    // value on entry.
    totalDebit_ = totalDebit_ - remembered + debit(row);
}

void GridAmounts::leaveCredit(int row, db::Money remembered)
{
    if (!inGrid(row))
        return;
    if (credit(row) != db::Money()) {
        totalDebit_ -= debit(row);
        setDebit(row, {});
    }
    totalCredit_ = totalCredit_ - remembered + credit(row);
}

int firstFreeRow(const std::array<std::int64_t, gridRows>& accounts)
{
    for (int row = 1; row <= gridRows; ++row) {
        if (accounts[row - 1] == 0)
            return row;
    }
    // When all nine rows have an account, the cursor returns to row 1 instead of going past the
    // grid.
    return 1;
}

namespace {

std::optional<AcceptRefusal> refusalAt(AcceptStep step, const AcceptScreen& screen)
{
    switch (step) {
    // This step refuses nothing; checkAccept notes that it has been passed.
    case AcceptStep::MarkPosting:
        break;
    case AcceptStep::Balance:
        if (screen.amounts.totalDebit() != screen.amounts.totalCredit())
            return AcceptRefusal{step, EntryMessage::OutOfBalance, 1};
        break;
    case AcceptStep::InvoiceNumber:
        // A number of blanks names no invoice that could be found again.
        if (screen.invoice.trimmed().isEmpty())
            return AcceptRefusal{step, EntryMessage::InvoiceMissing, 0};
        break;
    case AcceptStep::Reference:
        // Sale needs no reference; every other type needs one that is not blank.
        if (screen.type != RowType::Sale && screen.reference.trimmed().isEmpty())
            return AcceptRefusal{step, EntryMessage::ReferenceMissing, 0};
        break;
    case AcceptStep::CashSale:
        if (!screen.cashSale)
            break;
        for (int row = 1; row <= gridRows; ++row) {
            const std::int64_t account = screen.accounts[row - 1];
            // The `account != 0` test keeps empty rows from matching when the control account
            // reads as 0.
            if (account != 0 && screen.amounts.hasAmount(row) && account == screen.controlAccount)
                return AcceptRefusal{step, EntryMessage::CashOnControl, row};
        }
        break;
    }
    return std::nullopt;
}

} // namespace

AcceptCheck checkAccept(const EntrySide& side, const AcceptScreen& screen)
{
    AcceptCheck check;
    for (AcceptStep step : side.acceptSteps) {
        // The flag is set before the step's own check runs. With the sales order, which marks
        // first, any refusal therefore comes back with markedPosting true. The purchases order
        // checks invoice and reference before marking, so those two refusals come back with it
        // false.
        if (step == AcceptStep::MarkPosting)
            check.markedPosting = true;
        if (auto refusal = refusalAt(step, screen)) {
            check.refusal = refusal;
            return check;
        }
    }
    return check;
}

QString periodCaption(const QString& caption, int period, const QString& month)
{
    // For example, "Purchases current period is ", 3 and "March" give "Purchases current period is
    // 3 : March".
    return caption + QString::number(period) + QStringLiteral(" : ") + month;
}

} // namespace tamdesk::arap
