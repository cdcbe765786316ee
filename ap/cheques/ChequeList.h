#pragma once
// The list of cheques to issue: one cheque per supplier, paying each due invoice that leaves a
// balance, with all its rows, less the early-payment discount when the cheque is dated no later
// than the invoice's due date. An invoice is due when its purchase row is: a payment row never
// stands on the list without its invoice. The supplier's credits are taken whatever their dates. A
// supplier whose due invoices come to less than zero gets no cheque; its credits wait for its next
// invoices. ChequeListPlan is the arithmetic over rows
// given in order; buildChequeList reads them from the company and replaces the list in one
// transaction.
#include "ChequeRecords.h"

#include "kit/core/AmountInWords.h"

#include <QString>

#include <string>
#include <vector>

namespace tamdesk::db {
class Database;
}
namespace tamdesk::kitcore {
class LockWait;
}

namespace tamdesk::cheques {

struct ChequeSupplier {
    std::string code, name, address1, address2, city, postalCode, province, country;
    double discountPercent = 0; // Sup_pmt_discount
};

// A supplier transaction row.
struct PayableRow {
    std::string invoice;
    std::optional<db::Date> date;
    std::optional<db::Date> dueDate;
    db::Money amount;
    bool purchase = false; // the invoice's purchase row (type "1")
};

// Accounts given to every new cheque: line 1 the payables control, 2 the first bank, 3 to 9 the
// disbursement accounts 2 to 8.
using DefaultAccounts = std::array<std::int64_t, 9>;

struct ListSettings {
    db::Date chequeDate;
    db::Date dueBefore;
    DefaultAccounts accounts{};
    bool discountAccountExists = false;
    int language = 0;
    kit::CurrencyWords words;
};

class ChequeListPlan {
public:
    explicit ChequeListPlan(ListSettings settings);

    // Rows come grouped by supplier, and by invoice within a supplier.
    void beginSupplier(const ChequeSupplier& supplier);
    void addRow(const PayableRow& row);
    void endSupplier();

    const std::vector<Cheque>& cheques() const { return cheques_; }
    // Suppliers whose cheque is too large to be written in words: their cheque must be split.
    const std::vector<std::string>& suppliersToSplit() const { return toSplit_; }

private:
    // The invoice's rows are all in: a line when it is due and leaves a balance.
    void closeInvoice();
    void addToLine(ChequeLine& line, const PayableRow& row);
    void closeLine(ChequeLine line);
    // The cheque's lines and distribution without their discounts.
    void dropDiscounts();

    ListSettings settings_;
    std::vector<Cheque> cheques_;
    std::vector<std::string> toSplit_;
    Cheque current_;
    double discountPercent_ = 0;
    std::vector<PayableRow> invoiceRows_; // of the invoice being read
    db::Money invoiceTotal_, bankTotal_, discountTotal_;
};

struct ListRequest {
    db::Date chequeDate;
    db::Date dueBefore;
    QString fromSupplier; // empty: open
    QString toSupplier;
    int language = 0;
};

struct ListOutcome {
    int cheques = 0;
    std::vector<std::string> suppliersToSplit;
};

// Empties apchqh and apchqd and writes the new list, all in one transaction taken after both
// tables' write locks (waiting as `wait` says; abandoning leaves the list as it was). Any failure
// leaves the old list whole.
ListOutcome buildChequeList(db::Database& company, const ListRequest& request, kitcore::LockWait& wait);

} // namespace tamdesk::cheques
