// The rows a receipt (disbursement) writes, without a database: one payment row per invoice paid,
// and the difference row typed as a debit or a credit moves the balance on its side.
#include "subledger/ReceiptRows.h"

#include "TestAmounts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamdesk::subledger::test {
namespace {

TEST(ReceiptRows, TheDifferenceRowIsTypedAsItsSideMovesTheBalance)
{
    struct Case {
        const char* what;
        Side side;
        const char* controlDebit;
        const char* controlCredit;
        const char* paid; // on one invoice; "0" pays none
        std::vector<std::string> rows; // "type amount" after the payment row, if any
    } cases[] = {
        {"receivables, debit only", Side::Receivables, "80.00", "0", "0", {"4 80.00"}},
        {"receivables, credit beyond the payment", Side::Receivables, "0", "600.00", "500.00", {"2 -500.00", "5 -100.00"}},
        {"receivables, both sides, a rise", Side::Receivables, "100.00", "100.00", "300.00", {"2 -300.00", "4 300.00"}},
        {"receivables, both sides, a fall", Side::Receivables, "100.00", "600.00", "300.00", {"2 -300.00", "5 -200.00"}},
        {"payables, debit beyond the payment", Side::Payables, "250.00", "0", "200.00", {"2 -200.00", "4 -50.00"}},
        {"payables, credit only", Side::Payables, "0", "90.00", "0", {"5 90.00"}},
        {"payables, both sides, a fall", Side::Payables, "600.00", "100.00", "300.00", {"2 -300.00", "4 -200.00"}},
        {"payables, both sides, a rise", Side::Payables, "100.00", "100.00", "50.00", {"2 -50.00", "5 50.00"}},
        {"payables, both sides, all paid", Side::Payables, "400.00", "100.00", "300.00", {"2 -300.00"}},
    };
    for (const Case& c : cases) {
        ReceiptEntry entry;
        entry.side = c.side;
        entry.reference = "R1";
        entry.date = db::Date(2025, 2, 3);
        if (money(c.paid) != db::Money())
            entry.payments.push_back({"P1", "", money(c.paid), {}});
        const ReceiptRows made = receiptRows(entry, "NORTH", money(c.controlDebit), money(c.controlCredit));
        std::vector<std::string> found;
        db::Money total;
        for (const SubledgerRow& row : made.rows) {
            const std::string amount = row.amount.toString();
            found.push_back(typeCode(row.type) + " " + amount.substr(0, amount.size() - 2));
            total += row.amount;
        }
        EXPECT_EQ(found, c.rows) << c.what;
        EXPECT_EQ(total, made.balanceChange) << c.what << ": the rows add up to the balance's change";
    }
}

} // namespace
} // namespace tamdesk::subledger::test
