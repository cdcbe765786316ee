// The receipt posting against its raw counterpart (see PostingFixture.h):
//   BM_Receipt  a receipt paying 5 of one client's 1,000 open invoices posted (the invoices read
//               once, untimed), into a company whose car holds 10,000 or 1,000,000 rows (the
//               client's 1,000 among them)
//   BM_ReceiptRaw the same 11 rows as each receipt, one raw transaction a receipt
#include "posting/PostingFixture.h"
#include "BenchSupport.h"
#include "SaleData.h"
#include "ReceiptData.h"

#include "subledger/Side.h"
#include "kit/core/LockWait.h"
#include "subledger/ReceiptPosting.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"
#include "l10n/Language.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tamdesk::bench {
namespace {

constexpr int ReceiptClients = 10'000;
constexpr int OpenInvoices = 1000;
constexpr int InvoicesPaid = 5;

// The company with 10,000 clients and `rows` sales in car: the first client's 1,000 invoices, the
// others spread evenly over the other clients, made once and kept.
std::filesystem::path preparedReceipts(std::int64_t rows)
{
    return keptCompany("receipts-" + std::to_string(rows), "Receipt benchmark",
                       [&](const std::filesystem::path&, const std::filesystem::path& company) {
        db::Owner owner;
        db::Database books(owner, company);
        books.open();
        const auto clients = fillParties(books, subledger::Side::Receivables, ReceiptClients);
        db::Transaction transaction(books);
        db::Table car(books, "car");
        const db::Date date(2025, 6, 1);
        const db::Date due(2025, 7, 1);
        // Each row's number is given: left empty, it would be looked for among the rows so far.
        for (std::int64_t row = 0; row < rows; ++row) {
            const size_t client = row < OpenInvoices ? 0 : size_t(1 + row % (ReceiptClients - 1));
            car.insert({clients[client], "P" + std::to_string(row), "", date, "1", row + 1, due,
                        db::Money::fromRaw(1'000'000 + row % 997 * 100), "Earlier sale", "REP1", db::Money(),
                        db::Money()});
        }
        transaction.commit();
    });
}

const std::string ReceiptClient = "C0000001";
const db::Date ReceiptDate{2025, 6, 20};

// The invoices receipt `receipt` pays, among the client's open invoices, $1.00 each, against their
// balances as the receipts before it left them: payment after payment takes the next invoice in
// turn, so each payment finds its invoice paid once for every round of all the invoices before it.
std::vector<subledger::AppliedPayment> receiptPayments(const std::vector<OpenInvoice>& invoices, std::int64_t receipt)
{
    const db::Money each = db::Money::fromText("1.00");
    std::vector<subledger::AppliedPayment> payments;
    for (int paid = 0; paid < InvoicesPaid; ++paid) {
        const std::int64_t turn = receipt * InvoicesPaid + paid;
        const OpenInvoice& invoice = invoices[size_t(turn % OpenInvoices)];
        const db::Money paidBefore = db::Money::fromRaw(each.raw() * (turn / OpenInvoices));
        payments.push_back({invoice.invoice, invoice.salesrep, each, invoice.balance - paidBefore});
    }
    return payments;
}

// The client's open invoices, read once before the receipts are timed (as the entry form lists
// them before the user applies a payment).
std::vector<OpenInvoice> receiptInvoices(db::Database& books)
{
    auto invoices = openInvoices(books, ReceiptClient);
    if (invoices.size() != size_t(OpenInvoices))
        throw std::runtime_error("the client's open invoices were not all read");
    return invoices;
}

void BM_Receipt(benchmark::State& state)
{
    const auto company = preparedReceipts(state.range(0));
    const auto copy = freshCopy(company);
    db::Owner owner;
    db::Database books(owner, copy);
    books.open();
    const auto invoices = receiptInvoices(books);
    // Every receipt pays the same total: its control and bank rows are worked out once.
    const subledger::ReceiptEntry model = paymentEntry(books, subledger::Side::Receivables, ReceiptClient, "R",
                                                       ReceiptDate, receiptPayments(invoices, 0));
    kitcore::ScriptedLockWait noWait;
    std::int64_t receipt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        subledger::ReceiptEntry entry = model;
        entry.reference = "R" + std::to_string(receipt);
        entry.payments = receiptPayments(invoices, receipt);
        state.ResumeTiming();
        {
            const TimedPart timed(state);
            subledger::postReceipt(books, entry, l10n::English, noWait);
        }
        ++receipt;
    }
    state.counters["postings_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The same 11 rows as each receipt, in one raw transaction a receipt: the bank and control account
// rows and ledger lines, the deposit's bank item, the client's balance, a payment row in car per
// invoice paid. Inside the transaction it first reads what a receipt must check before it writes:
// the period and the control and bank accounts, the client on file, and each invoice paid still
// owing the balance the entry showed; an account row or the client missing refuses the receipt.
void BM_ReceiptRaw(benchmark::State& state)
{
    const auto company = preparedReceipts(state.range(0));
    const auto copy = freshCopy(company);
    std::vector<OpenInvoice> invoices;
    subledger::ReceiptEntry model;
    {
        db::Owner owner;
        db::Database books(owner, copy);
        books.open();
        invoices = receiptInvoices(books);
        model = paymentEntry(books, subledger::Side::Receivables, ReceiptClient, "R", ReceiptDate,
                             receiptPayments(invoices, 0));
    }
    sqlite3* raw = openRaw(copy);
    {
        RawLedger ledger(raw);
        RawStatement control(raw, "SELECT Ctrl_ar_period, Ctrl_ar_accnt, Ctrl_bank_accnt1 FROM ctrl");
        RawStatement clientName(raw, "SELECT Cli_name FROM cli WHERE Cli_code = ?");
        RawStatement balance(raw, "SELECT sum(Car_amount) FROM car WHERE Car_client = ? AND Car_invoice = ?");
        RawStatement item(raw, "INSERT INTO concil (Concil_type, Concil_reference, Concil_seq, Concil_fou_cli_emp, "
                               "Concil_nom, Concil_date, Concil_montant, Concil_tag) VALUES (1, ?, (SELECT "
                               "ifnull(max(Concil_seq), 0) + 1 FROM concil), ?, ?, ?, ?, NULL)");
        RawStatement client(raw, "UPDATE cli SET Cli_current_bal = ifnull(Cli_current_bal, 0) + ?, "
                                 "Cli_date_last_pmt = ? WHERE Cli_code = ?");
        RawStatement row(raw, "INSERT INTO car (Car_client, Car_invoice, Car_ref, Car_date, Car_type, Car_seq, "
                              "Car_du_date, Car_amount, Car_memo, Car_slsm, Car_pro_tax, Car_fed_tax) VALUES (?, ?, ?, ?, "
                              "'2', (SELECT ifnull(max(Car_seq), 0) + 1 FROM car), NULL, ?, ?, ?, 0, 0)");
        std::int64_t receipt = 0;
        for (auto _ : state) {
            state.PauseTiming();
            const std::string reference = "R" + std::to_string(receipt);
            const auto payments = receiptPayments(invoices, receipt);
            state.ResumeTiming();
            {
                const TimedPart timed(state);
                exec(raw, "BEGIN IMMEDIATE");
                const auto accounts = control.integers();
                const int period = int(accounts->at(0));
                const std::int64_t controlAccount = accounts->at(1), bank = accounts->at(2);
                const auto name = clientName.bind(1, ReceiptClient).text();
                if (!name)
                    throw std::runtime_error("the client is not on file");
                for (const subledger::AppliedPayment& payment : payments)
                    if (balance.bind(1, ReceiptClient).bind(2, payment.invoice).integer() != payment.shownBalance.raw())
                        throw std::runtime_error("an invoice no longer has the balance shown");
                ledger.begin();
                db::Money deposit;
                db::Money controlChange;
                for (const subledger::DistributionRow& line : model.rows) {
                    ledger.line(line.account, period, 2, ReceiptDate, reference, line.debit - line.credit, model.memo);
                    if (line.account == bank)
                        deposit += line.debit - line.credit;
                    if (line.account == controlAccount)
                        controlChange += line.debit - line.credit;
                }
                ledger.updateAccounts();
                item.bind(1, reference).bind(2, ReceiptClient).bind(3, *name).bind(4, ReceiptDate).bind(5, deposit).run();
                client.bind(1, controlChange).bind(2, ReceiptDate).bind(3, ReceiptClient).runOnOneRow("The client");
                for (const subledger::AppliedPayment& payment : payments)
                    row.bind(1, ReceiptClient).bind(2, payment.invoice).bind(3, reference).bind(4, ReceiptDate)
                        .bind(5, -payment.payment).bind(6, model.memo).bind(7, payment.salesrep).run();
                exec(raw, "COMMIT");
            }
            ++receipt;
        }
    }
    sqlite3_close(raw);
    state.counters["postings_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Receipt)->Arg(10'000)->Arg(1'000'000)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiptRaw)->Arg(10'000)->Arg(1'000'000)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tamdesk::bench
