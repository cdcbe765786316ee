#pragma once
// A sale, purchase, debit, credit or adjustment as the entry form hands it to the posting: the
// client (supplier), the invoice and its dates, and up to nine distribution rows.
#include "RowType.h"
#include "Side.h"

#include "core/DateTime.h"
#include "core/Money.h"

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tamdesk::subledger {

inline constexpr int MaxSaleRows = 9;

struct SaleRow {
    std::int64_t account = 0;
    std::string description; // as shown in the row; the account's own description unless changed
    db::Money debit;
    db::Money credit;

    bool hasAmount() const { return debit != db::Money() || credit != db::Money(); }
};

struct SaleEntry {
    Side side = Side::Receivables;
    std::string code;      // client or supplier
    std::string invoice;   // as typed (the form upper-cases it); stored cut to 10 characters
    std::string reference; // required on every type but Sale
    db::Date date;
    db::Date dueDate;
    RowType type = RowType::Sale; // one of EntryTypes
    std::string memo;
    bool cash = false;           // a direct/cash sale: may not touch the control account
    std::vector<SaleRow> rows;   // at most MaxSaleRows; row numbers count from 1
};

// The field a refusal sends the user back to.
enum class EntryField { Code, Invoice, Reference, Date, DueDate, Type, Memo, RowAccount, RowDebit, RowCredit };

// A posting refused: nothing was written. The message is in the user's language; `row` (from 1)
// names the grid row for the row fields, 0 otherwise.
class SaleRefused : public std::runtime_error {
public:
    SaleRefused(QString message, EntryField field, int row = 0);
    const QString& message() const { return message_; }
    EntryField field() const { return field_; }
    int row() const { return row_; }

private:
    QString message_;
    EntryField field_;
    int row_;
};

} // namespace tamdesk::subledger
