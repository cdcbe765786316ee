/*
 * Builds receipts and disbursements that pay generated sales and purchases, and posts them through
 * subledger::postReceipt. paymentEntry reads the control account from ctrl and lets paymentRows
 * split the applied total into the control and bank rows. randomPayments chooses which sales are
 * paid and how much. openInvoices reads a client's invoices together with the subledger's
 * balances.
 */
#include "ReceiptData.h"

#include "subledger/PaymentRule.h"
#include "subledger/ReceiptPosting.h"
#include "subledger/SaleRules.h"
#include "subledger/Side.h"

#include "kit/core/LockWait.h"
#include "ledger/BankItems.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "l10n/Language.h"

#include <QDate>

namespace tamdesk::bench {

using subledger::Side;

subledger::ReceiptEntry paymentEntry(db::Database& company, Side side, std::string code, std::string reference,
                                     db::Date date, std::vector<subledger::AppliedPayment> payments)
{
    db::Dataset ctrl(company);
    ctrl.setTableName("ctrl");
    ctrl.open();
    // Only the first record of ctrl is read.
    ctrl.first();
    const std::int64_t control = ctrl.field(subledger::tablesOf(side).controlAccountField).asInteger();
    db::Money applied;
    for (const auto& payment : payments)
        applied += payment.payment;
    // paymentRows decides, for the side, which of the two rows is debited and which is credited.
    const subledger::PaymentRows rows = subledger::paymentRows(side, applied);
    subledger::ReceiptEntry entry;
    entry.side = side;
    entry.code = std::move(code);
    entry.reference = std::move(reference);
    entry.date = date;
    entry.memo = "Generated payment";
    entry.payments = std::move(payments);
    // Two rows, the control account and the company's first bank account, each with the debit and
    // credit that paymentRows gave.
    entry.rows = {{control, rows.control.debit, rows.control.credit},
                  {ledger::firstBankAccount(company), rows.bank.debit, rows.bank.credit}};
    return entry;
}

std::vector<subledger::ReceiptEntry> randomPayments(std::mt19937_64& random, db::Database& company,
                                                    const std::vector<subledger::SaleEntry>& sales,
                                                    std::int64_t firstReference)
{
    std::bernoulli_distribution paid(0.5);
    std::bernoulli_distribution inFull(0.5);
    std::vector<subledger::ReceiptEntry> payments;
    for (const auto& sale : sales) {
        // Memos are skipped before the coin is drawn, so the draws, and with them the payments
        // chosen, depend on the order of the entries.
        if (sale.type != subledger::RowType::Sale || !paid(random))
            continue;
        // A generated sale has one side of its first row set and the other zero, so their sum is
        // the amount.
        const db::Money owed = sale.rows.front().debit + sale.rows.front().credit; // the sale's one amount
        // A part payment is half of the amount, truncated to a multiple of 100 raw: owed 123'456
        // gives 61'700.
        const db::Money payment = inFull(random) ? owed : db::Money::fromRaw(owed.raw() / 200 * 100);
        const auto date = db::Date::fromQDate(sale.date.toQDate().addDays(10));
        // Typed against the invoice's balance as the entry would list it, its memos posted.
        const db::Money balance = subledger::invoiceBalance(company, sale.side, sale.code, sale.invoice);
        payments.push_back(paymentEntry(company, sale.side, sale.code,
                                        "P" + std::to_string(firstReference + std::int64_t(payments.size())), date,
                                        {{sale.invoice, {}, payment, balance}}));
    }
    return payments;
}

void postPayments(db::Database& company, const std::vector<subledger::ReceiptEntry>& payments)
{
    kitcore::ScriptedLockWait noWait; // nothing else writes: a lock met would be a fault
    for (const auto& payment : payments)
        subledger::postReceipt(company, payment, l10n::English, noWait);
}

std::vector<OpenInvoice> openInvoices(db::Database& company, const std::string& client)
{
    db::Dataset rows(company);
    rows.setSql("SELECT Car_invoice, min(Car_slsm) FROM car WHERE Car_client = :client "
                "GROUP BY Car_invoice ORDER BY Car_invoice");
    rows.setParam("client", client);
    rows.setForwardOnly(true);
    rows.open();
    // Each balance as the subledger sums it, as a receipt's posting compares it.
    const auto balances = subledger::invoiceBalances(company, Side::Receivables, client);
    std::vector<OpenInvoice> invoices;
    for (rows.first(); !rows.eof(); rows.next()) {
        const auto& fields = rows.fields();
        const std::string invoice = fields.at(0)->asText();
        // balances.at throws std::out_of_range if an invoice grouped from car has no entry in the
        // balances map.
        invoices.push_back({invoice, fields.at(1)->asText(), balances.at(invoice)});
    }
    return invoices;
}

} // namespace tamdesk::bench
