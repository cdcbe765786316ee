#include "BooksCheck.h"

#include "gl/ledger/Posting.h"

#include "db/Database.h"
#include "db/Dataset.h"

#include <array>
#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace tamdesk::test {

namespace {

constexpr int Periods = 13; // columns 1 to 13; column 14 is period 0 and the opening balance

// Calls `row` with the dataset on each row of `sql`, read once from first to last.
void eachRow(db::Database& company, const std::string& sql, const std::function<void(const db::Dataset&)>& row)
{
    db::Dataset rows(company);
    rows.setSql(sql);
    rows.setForwardOnly(true);
    rows.open();
    for (rows.first(); !rows.eof(); rows.next())
        row(rows);
}

db::Money money(const db::Dataset& row, const char* field)
{
    const db::Field& f = row.field(field);
    return f.isNull() ? db::Money() : f.asMoney();
}

std::int64_t integer(const db::Dataset& row, const char* field)
{
    const db::Field& f = row.field(field);
    return f.isNull() ? 0 : f.asInteger();
}

std::string text(const db::Dataset& row, const char* field)
{
    const db::Field& f = row.field(field);
    return f.isNull() ? std::string() : f.asText();
}

struct Control {
    std::int64_t receivables = 0;
    std::int64_t payables = 0;
    std::int64_t bank = 0;
    std::set<std::int64_t> otherBanks; // Ctrl_bank_accnt2 to 5, which have no bank items
};

Control control(db::Database& company)
{
    Control read;
    eachRow(company,
            "SELECT Ctrl_ar_accnt, Ctrl_ap_accnt, Ctrl_bank_accnt1, Ctrl_bank_accnt2, Ctrl_bank_accnt3, "
            "Ctrl_bank_accnt4, Ctrl_bank_accnt5 FROM ctrl",
            [&](const db::Dataset& row) {
                read = {integer(row, "Ctrl_ar_accnt"), integer(row, "Ctrl_ap_accnt"), integer(row, "Ctrl_bank_accnt1"), {}};
                for (const char* field : {"Ctrl_bank_accnt2", "Ctrl_bank_accnt3", "Ctrl_bank_accnt4", "Ctrl_bank_accnt5"})
                    if (const std::int64_t bank = integer(row, field); bank != 0 && bank != read.bank)
                        read.otherBanks.insert(bank);
            });
    return read;
}

// A supplier row as the payment checks read it.
struct SupplierRow {
    std::string invoice, reference, date;
    bool payment = false; // type "2"
    db::Money amount;
};

// An account's columns 1 to 14 (index 0 to 13).
using Columns = std::array<db::Money, Periods + 1>;

std::map<std::int64_t, Columns> accountColumns(db::Database& company)
{
    std::string sql = "SELECT Glm_account";
    for (int column = 1; column <= Periods + 1; ++column)
        sql += ", Glm_current" + std::to_string(column);
    std::map<std::int64_t, Columns> accounts;
    eachRow(company, sql + " FROM glm", [&](const db::Dataset& row) {
        Columns& columns = accounts[integer(row, "Glm_account")];
        for (int column = 1; column <= Periods + 1; ++column)
            columns[size_t(column - 1)] = money(row, ("Glm_current" + std::to_string(column)).c_str());
    });
    return accounts;
}

db::Money total(const Columns& columns)
{
    db::Money sum;
    for (const db::Money& column : columns)
        sum += column;
    return sum;
}

// The index in Columns of a line's period: period 0 is column 14.
size_t columnOfPeriod(std::int64_t period)
{
    return period == 0 ? size_t(Periods) : size_t(period - 1);
}

class Checker {
public:
    explicit Checker(db::Database& company) : company_(company), control_(control(company)) {}

    std::vector<std::string> run()
    {
        const std::map<std::int64_t, Columns> accounts = accountColumns(company_);
        checkLines(accounts);
        const db::Money receivables = checkParties("cli", "Cli_", "car", "Car_", "Car_client");
        const db::Money payables = checkParties("sup", "Sup_", "cap", "Cap_", "Cap_supplier");
        checkControl("receivables", control_.receivables, accounts, receivables);
        // Payables rows carry what is owed, a credit on the control account.
        checkControl("payables", control_.payables, accounts, db::Money() - payables);
        checkCheques();
        checkPayments();
        return faults_;
    }

private:
    void fault(std::string sentence) { faults_.push_back(std::move(sentence)); }

    // Batches balance, and the columns are the sums of their lines.
    void checkLines(const std::map<std::int64_t, Columns>& accounts)
    {
        std::map<std::int64_t, Columns> lines;
        std::map<std::tuple<std::int64_t, std::int64_t, std::string, std::string>, db::Money> batches;
        eachRow(company_, "SELECT Gla_accnt, Gla_period, Gla_jrnl, Gla_date, Gla_reference, Gla_amount FROM gla",
                [&](const db::Dataset& row) {
                    const std::int64_t account = integer(row, "Gla_accnt"), period = integer(row, "Gla_period");
                    const db::Money amount = money(row, "Gla_amount");
                    if (!accounts.contains(account))
                        fault("a line of " + amount.toString() + " is on account " + std::to_string(account)
                              + ", which is not in the chart");
                    if (period < 0 || period > Periods)
                        fault("a line of account " + std::to_string(account) + " is in period " + std::to_string(period));
                    else
                        lines[account][columnOfPeriod(period)] += amount;
                    batches[{integer(row, "Gla_jrnl"), period, text(row, "Gla_date"), text(row, "Gla_reference")}] +=
                        amount;
                });
        for (const auto& [batch, sum] : batches)
            if (sum != db::Money())
                fault("the lines of journal " + std::to_string(std::get<0>(batch)) + ", period "
                      + std::to_string(std::get<1>(batch)) + ", date " + std::get<2>(batch) + ", reference '"
                      + std::get<3>(batch) + "' add up to " + sum.toString());
        db::Money openingsBeyondLines;
        for (const auto& [account, columns] : accounts) {
            const Columns& posted = lines[account];
            for (int column = 0; column < Periods; ++column)
                if (columns[size_t(column)] != posted[size_t(column)])
                    fault("account " + std::to_string(account) + " holds " + columns[size_t(column)].toString()
                          + " in period " + std::to_string(column + 1) + " but its lines add up to "
                          + posted[size_t(column)].toString());
            openingsBeyondLines += columns[Periods] - posted[Periods];
        }
        if (openingsBeyondLines != db::Money())
            fault("the opening columns beyond their period-0 lines add up to " + openingsBeyondLines.toString());
    }

    // Each party's balance against its rows; returns the sum of every row, a party's or not.
    db::Money checkParties(const std::string& parties, const std::string& partyPrefix, const std::string& rows,
                           const std::string& rowPrefix, const std::string& rowParty)
    {
        std::map<std::string, db::Money> sums;
        db::Money all;
        eachRow(company_, "SELECT " + rowParty + ", " + rowPrefix + "amount FROM " + rows, [&](const db::Dataset& row) {
            const db::Money amount = money(row, (rowPrefix + "amount").c_str());
            sums[text(row, rowParty.c_str())] += amount;
            all += amount;
        });
        const std::string code = partyPrefix + "code", balance = partyPrefix + "current_bal";
        eachRow(company_, "SELECT " + code + ", " + balance + " FROM " + parties, [&](const db::Dataset& row) {
            const std::string party = text(row, code.c_str());
            const db::Money stated = money(row, balance.c_str());
            if (stated != sums[party])
                fault(parties + " '" + party + "' has a balance of " + stated.toString() + " but its rows in " + rows
                      + " add up to " + sums[party].toString());
        });
        return all;
    }

    void checkControl(const std::string& side, std::int64_t account, const std::map<std::int64_t, Columns>& accounts,
                      db::Money rows)
    {
        const auto found = accounts.find(account);
        if (found == accounts.end())
            return; // no control account named: nothing posts to it
        const db::Money moved = total(found->second);
        if (moved != rows)
            fault("the " + side + " control account " + std::to_string(account) + " moved " + moved.toString()
                  + " but its rows account for " + rows.toString());
    }

    // Per cheque number of the cash disbursements journal: its lines on the bank account against its
    // cheque bank items; and money out of another bank account of the control record (which has no
    // bank items) only beside the cheque's own bank item, as a transfer: a cheque pays out of the
    // first bank account alone.
    void checkCheques()
    {
        if (control_.bank == 0)
            return;
        std::map<std::string, db::Money> bankLines, items, otherBanks;
        eachRow(company_,
                "SELECT Gla_reference, Gla_accnt, Gla_amount FROM gla WHERE Gla_jrnl = "
                    + std::to_string(ledger::CashDisbursementsJournal),
                [&](const db::Dataset& row) {
                    const std::int64_t account = integer(row, "Gla_accnt");
                    if (account == control_.bank)
                        bankLines[text(row, "Gla_reference")] += money(row, "Gla_amount");
                    else if (control_.otherBanks.contains(account) && money(row, "Gla_amount") < db::Money())
                        otherBanks[text(row, "Gla_reference")] += money(row, "Gla_amount");
                });
        eachRow(company_,
                "SELECT Concil_reference, Concil_montant FROM concil WHERE Concil_type = "
                    + std::to_string(ledger::PayablesCheque),
                [&](const db::Dataset& row) { items[text(row, "Concil_reference")] += money(row, "Concil_montant"); });
        for (const auto& [cheque, amount] : items)
            bankLines[cheque] += db::Money(); // a cheque of bank items alone is looked at too
        for (const auto& [cheque, lines] : bankLines)
            if (items[cheque] != lines)
                fault("cheque '" + cheque + "' has bank lines of " + lines.toString() + " but bank items of "
                      + items[cheque].toString());
        for (const auto& [cheque, paid] : otherBanks)
            if (items[cheque] == db::Money())
                fault("cheque '" + cheque + "' pays " + (db::Money() - paid).toString()
                      + " out of a bank account that has no bank items, and has no bank item of its own");
    }

    // Every payment row pays an invoice the books hold (a row of it that is not a payment) or is, or
    // takes, the advance of a cheque (the payment row numbered by its own cheque). No payment (the
    // rows of one reference and date) pays a supplier's invoices beyond what the supplier owed at its
    // date, its credits taken: the supplier's rows before that date, and those of that date that are
    // no payment (the payments of one day, a run's cheques, come in no order the rows keep).
    void checkPayments()
    {
        std::map<std::string, std::vector<SupplierRow>> suppliers;
        eachRow(company_, "SELECT Cap_supplier, Cap_invoice, Cap_ref, Cap_date, Cap_type, Cap_amount FROM cap",
                [&](const db::Dataset& row) {
                    suppliers[text(row, "Cap_supplier")].push_back({text(row, "Cap_invoice"), text(row, "Cap_ref"),
                                                                    text(row, "Cap_date"), text(row, "Cap_type") == "2",
                                                                    money(row, "Cap_amount")});
                });
        for (const auto& [supplier, rows] : suppliers) {
            std::set<std::string> invoices; // those with a row that is not a payment, or an advance
            std::map<std::pair<std::string, std::string>, db::Money> paidOnInvoices; // by reference and date
            for (const SupplierRow& row : rows) {
                const bool advance = row.payment && row.invoice == row.reference;
                if (!row.payment || advance)
                    invoices.insert(row.invoice);
                if (row.payment && !advance)
                    paidOnInvoices[{row.reference, row.date}] -= row.amount;
            }
            for (const SupplierRow& row : rows)
                if (row.payment && !invoices.contains(row.invoice))
                    fault("supplier '" + supplier + "' has a payment '" + row.reference + "' of "
                          + row.amount.toString() + " on invoice '" + row.invoice
                          + "', which has no purchase row and is no cheque's advance");
            for (const auto& [payment, paid] : paidOnInvoices) {
                if (paid <= db::Money())
                    continue;
                db::Money owed;
                for (const SupplierRow& row : rows)
                    if (row.date < payment.second || (row.date == payment.second && !row.payment))
                        owed += row.amount;
                if (paid > owed)
                    fault("supplier '" + supplier + "' was paid " + paid.toString() + " on its invoices by '"
                          + payment.first + "' of " + payment.second + " but owed " + owed.toString()
                          + ", its credits taken");
            }
        }
    }

    db::Database& company_;
    Control control_;
    std::vector<std::string> faults_;
};

} // namespace

std::vector<std::string> booksFaults(db::Database& company)
{
    return Checker(company).run();
}

} // namespace tamdesk::test
