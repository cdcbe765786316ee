#pragma once
// The client (supplier) a posting reaches: found by its code, with the figures the posting adds
// to, and written back with the subledger row that goes with them.
#include "RowType.h"
#include "SaleEntry.h"

#include "core/DateTime.h"
#include "core/Money.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tamdesk::db {
class CheckedRow;
class Database;
class Table;
class Value;
}

namespace tamdesk::subledger {

struct PartyRecord {
    std::int64_t id = 0; // the row's identity, which the posting locks
    std::string code;
    std::string name;
    std::string salesrep; // clients only
    db::Money balance;
    db::Money last; // last sale (purchase)
    db::Money month;
    db::Money year;
};

// The client (supplier) whose code is `code`, as stored now.
std::optional<PartyRecord> findParty(db::Database& company, Side side, std::string_view code);

// One side's clients (suppliers) found and written one after another (a posting's, a run's): the
// table and where each field sits read once, and every search made with the same statement. Each
// call does what findParty, updateAfterSale and updateAfterPayment do.
class Parties {
public:
    Parties(db::Database& company, Side side);
    ~Parties();
    Parties(const Parties&) = delete;
    Parties& operator=(const Parties&) = delete;

    std::optional<PartyRecord> find(std::string_view code);
    // A sale's figures: `balanceChange` added to the balance, the sale's `amount` as the last sale
    // (added to the last purchase), to the month's and the year's, and its date as the last sale's.
    // Runs inside the posting's transaction, under the client's lock.
    void updateAfterSale(const PartyRecord& party, db::Money balanceChange, db::Money amount, db::Date date);
    // Receipts and disbursements: adds `change` to the balance and sets the last payment date, and
    // for a returned cheque (receivables only) the NSF date. Runs inside the posting's transaction,
    // under the client's lock.
    void updateAfterPayment(const PartyRecord& party, db::Money change, db::Date date, bool nsf);
    // A debit, credit or adjustment: `change` added to the balance alone.
    void addToBalance(const PartyRecord& party, db::Money change);

private:
    struct Layout;
    Side side_;
    std::unique_ptr<db::Table> parties_;
    std::shared_ptr<const Layout> layout_;
};

// One subledger row (car, cap) as a posting writes it; the table numbers it.
struct SubledgerRow {
    std::string party; // the client's (supplier's) code
    std::string invoice;
    std::string reference;
    db::Date date;
    RowType type = RowType::Sale;
    std::optional<db::Date> dueDate; // none: left empty
    db::Money amount;
    std::string memo;
    std::string salesrep; // receivables only
    db::Money federalTax;  // receivables only: an invoice's taxes, 0 for every other row
    db::Money provincialTax;
};

// One side's rows looked at and written row after row (a posting's, a run's payments): the table
// and where each field sits read once, instead of once a row.
class SubledgerRows {
public:
    SubledgerRows(db::Database& company, Side side);
    ~SubledgerRows();
    SubledgerRows(const SubledgerRows&) = delete;
    SubledgerRows& operator=(const SubledgerRows&) = delete;

    // What the books hold for the parties of `rows`, each party's rows read once instead of a
    // look-up per row: the positions in `rows` of those whose key is taken, by a stored row or by
    // a row before it in `rows` (as inserting them in turn would find), and each party's invoice
    // balances by its code as `rows` give it (as invoiceBalances).
    struct Held {
        std::set<size_t> taken;
        std::map<std::string, std::map<std::string, db::Money>> balances;
    };
    Held held(const std::vector<SubledgerRow>& rows);
    // What saleExists, invoiceBalance and invoiceBalances (of some invoices of one party) say, read
    // through this table.
    bool saleExists(std::string_view code, std::string_view invoice);
    db::Money invoiceBalance(std::string_view code, std::string_view invoice);
    std::map<std::string, db::Money> invoiceBalances(std::string_view code, const std::set<std::string>& invoices);
    // Inserts the row unless its key is taken (false then, nothing written). Runs inside the
    // posting's transaction.
    bool insertUnlessTaken(const SubledgerRow& row);
    // The row as insertUnlessTaken would write it, checked now with the same refusals
    // (db::Table::checked), so that a posting's check refuses it before anything is written; and
    // its insert, unless its key is taken, checked again only when the table's definition changed
    // since (db::Table::insertUnlessTaken).
    db::CheckedRow checked(const SubledgerRow& row) const;
    bool insertUnlessTaken(const db::CheckedRow& row);

private:
    struct Layout;
    std::vector<db::Value> values(const SubledgerRow& row) const;
    // A row and its keyValues (none: no row).
    struct RowAndKey {
        const SubledgerRow* row = nullptr;
        const std::vector<db::Value>* key = nullptr;
    };
    std::vector<db::Value> keyValues(const SubledgerRow& row, const RowAndKey& before) const;

    db::Database& company_;
    std::unique_ptr<db::Table> rows_;
    std::shared_ptr<const Layout> layout_;
};

// The side's clients (suppliers) and rows a posting reads and writes, made by each of its checks
// and used by the writes that follow that check: those run in the check's snapshot, with the books
// unchanged since it, or after it ran again (which made them again), so they write through the
// tables the check read.
struct PostingTables {
    PostingTables(db::Database& company, Side side) : parties(company, side), rows(company, side) {}
    Parties parties;
    SubledgerRows rows;
};

// Inserts the rows (checked by `table`) in order into `table`, each unless its key is taken, and
// stops at the first one taken: its position then (the rows before it are written), none when every
// row was written. Runs inside the posting's transaction, which a refusal rolls back.
std::optional<size_t> insertRowsUnlessTaken(SubledgerRows& table, const std::vector<db::CheckedRow>& rows);

// Adds `amount` (the subledger row's) to the client's (supplier's) figures and inserts the row
// for `invoice`, through the tables of the entry's side. Runs inside the posting's transaction,
// under the client's lock. A row key already taken is tried again with the reference "adj"; when
// that one is taken too, SaleRefused.
void writeParty(PostingTables& tables, const SaleEntry& entry, const std::string& invoice, const PartyRecord& party,
                db::Money amount, int languageId);

} // namespace tamdesk::subledger
