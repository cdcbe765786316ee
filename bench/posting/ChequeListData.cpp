/*
 * Writes the cheque run's input for the benchmarks. It prepares the suppliers, the chart and the
 * cheque tables, then inserts every cheque header, its invoice lines and a matching purchase row
 * for each invoice. All of this happens in one transaction that is committed only after the last
 * cheque. Each cheque's distribution balances: payables and expenses are debited, and the bank is
 * credited with their sum.
 */
#include "posting/ChequeListData.h"
#include "posting/PostingFixture.h"
#include "PostingData.h"
#include "SaleData.h"

#include "cheques/ChequeList.h"
#include "cheques/ChequeTables.h"
#include "ledger/BankItems.h"
#include "subledger/Side.h"

#include "db/Database.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <random>
#include <string>
#include <vector>

namespace tamdesk::bench {

void writeChequeList(db::Database& books, const std::set<std::int64_t>& spared)
{
    const auto suppliers = fillParties(books, subledger::Side::Payables, RunCheques);
    const std::int64_t payables = sideAccounts(books, subledger::Side::Payables).control;
    const std::int64_t bank = ledger::firstBankAccount(books);
    // Leaving out payables, the bank and the spared accounts means no drawn expense lands on an
    // account the run already posts to or one the caller reserves.
    std::vector<std::int64_t> expenses;
    for (std::int64_t account : fillChart(books, Accounts))
        if (account != payables && account != bank && !spared.contains(account))
            expenses.push_back(account);
    cheques::createChequeTablesIfMissing(books);
    // The fixed seed 11 makes every fresh copy draw the same expense accounts.
    std::mt19937_64 random(11);
    std::uniform_int_distribution<size_t> pick(0, expenses.size() - 1);
    db::Transaction transaction(books);
    db::Table headers(books, "apchqh");
    db::Table lines(books, "apchqd");
    db::Table purchases(books, "cap");
    for (int number = 1; number <= RunCheques; ++number) {
        cheques::ChequeHeader header;
        header.seq = number;
        header.supplier = suppliers[size_t(number - 1)];
        header.name = "Supplier " + std::to_string(number);
        header.date = db::Date(2025, 6, 20);
        header.chequeNumber = std::to_string(number);
        db::Money owed;
        for (int line = 1; line <= ChequeLines; ++line) {
            cheques::ChequeLine paid;
            paid.seq = number;
            paid.supplier = header.supplier;
            paid.invoice = "I" + std::to_string(line);
            // Invoice amounts are 100,000 plus line×100 raw, so ten lines owe 1,005,500 raw.
            paid.amount = db::Money::fromRaw(100'000 + std::int64_t(line) * 100);
            paid.payment = paid.amount;
            owed += paid.amount;
            lines.insert(cheques::lineValues(paid));
            // The run pays only what the supplier still owes.
            purchases.insert({paid.supplier, paid.invoice, "", db::Date(2025, 6, 1), "1", db::Value(),
                              db::Date(2025, 7, 1), paid.amount, "Generated purchase"});
        }
        // Line 1 debits the payables, line 2 pays out of the company's bank account, as the run
        // asks of every cheque; the others are expenses.
        db::Money spent;
        header.distribution[0] = {payables, owed};
        // Slots 2 to 9 get (slot−1)×10,000 raw, which totals 360,000.
        for (size_t line = 2; line < size_t(ChequeLines); ++line) {
            header.distribution.at(line) = {expenses[pick(random)], db::Money::fromRaw(std::int64_t(line - 1) * 10'000)};
            spent += header.distribution.at(line).amount;
        }
        header.amount = owed + spent;
        // The bank takes minus the total, for example −1,365,500 raw, so the distribution sums to
        // zero.
        header.distribution[1] = {bank, -header.amount};
        headers.insert(cheques::headerValues(header));
    }
    transaction.commit();
}

} // namespace tamdesk::bench
