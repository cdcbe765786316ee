/*
 * Tests for turning an invoice into a ledger posting. salesByAccount folds document lines into one
 * sales amount per account, and invoicePosting builds a single entry that credits each sales
 * account and both taxes and debits the account of each payment kind. The line and control helpers
 * build the inputs: control's payment kinds 1 to 4 go to the bank, receivables, bank and account
 * 0. Posted lines are compared as a multiset of (account, amount) pairs, so their order is free,
 * while the order salesByAccount returns is checked exactly.
 */
#include "InvoicePosting.h"

#include "TestDocuments.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

using namespace tamdesk;
using namespace tamdesk::inv;
using namespace tamdesk::inv::test;

namespace {

// A line with only its code, sales account and total set. The default "AB " is a full
// three-character code; the cases pass "N  " to make a text line.
DocumentLine line(int salesAccnt, const char* total, const char* lineCode = "AB ")
{
    DocumentLine made;
    made.lineCode = lineCode;
    made.salesAccnt = salesAccnt;
    made.total = m(total);
    return made;
}

using Sales = std::vector<std::pair<std::int64_t, db::Money>>;

// The cases pin the edge rules. A zero amount on account 0 is dropped, but a nonzero amount on
// account 0 is kept so it can be refused later. A text line on a real account still yields that
// account with 0.00. A sale and its return on one account net to 0.00 rather than disappearing.
// Accounts come back in the order they first appear: 4010, 4000, 4300.
TEST(SalesByAccount, EachAccountOnceWithTheSumOfItsLinesInTheOrderTheyFirstAppear)
{
    const struct {
        const char* name;
        std::vector<DocumentLine> lines;
        Sales sales;
    } cases[] = {
        {"two lines on one account", {line(4000, "60.00"), line(4000, "40.00")}, {{4000, m("100.00")}}},
        {"three accounts",
         {line(4010, "10.00"), line(4000, "20.00"), line(4300, "30.00"), line(4000, "1.00")},
         {{4010, m("10.00")}, {4000, m("21.00")}, {4300, m("30.00")}}},
        {"a text line keeps its account with 0", {line(4000, "0.00", "N  ")}, {{4000, m("0.00")}}},
        {"nothing on no account is left out", {line(0, "0.00", "N  "), line(4000, "5.00")}, {{4000, m("5.00")}}},
        {"an amount on no account stays to be refused", {line(0, "5.00")}, {{0, m("5.00")}}},
        {"a return nets", {line(4000, "10.00"), line(4000, "-10.00")}, {{4000, m("0.00")}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(salesByAccount(c.lines), c.sales) << c.name;
}

// 150 distinct accounts of 1.00 each must all come back, the last being 4150. No cut at 101
// accounts drops a line.
TEST(SalesByAccount, PastAHundredAndOneAccountsEveryLineIsCounted)
{
    std::vector<DocumentLine> lines;
    for (int account = 1; account <= 150; ++account)
        lines.push_back(line(4000 + account, "1.00"));
    const Sales sales = salesByAccount(lines);
    ASSERT_EQ(sales.size(), 150u);
    EXPECT_EQ(sales.back(), (std::pair<std::int64_t, db::Money>{4150, m("1.00")}));
}

// Control for period 3. Payment kinds are numbered from 1 in the tests (pmt[kind - 1]): kind 1
// "Cash" is on Bank, 2 "On account" on Receivables, 3 "Cheque" on Bank, and 4 "Nothing" on account
// 0.
InvoicingControl control()
{
    InvoicingControl made;
    made.period = 3;
    made.receivablesAccount = Receivables;
    made.federalTaxAccount = FederalTax;
    made.provincialTaxAccount = ProvincialTax;
    made.paymentKinds = {{{"Cash", Bank}, {"On account", Receivables}, {"Cheque", Bank}, {"Nothing", 0}}};
    return made;
}

// Lines compared as a set: (account, amount).
std::multiset<std::pair<std::int64_t, db::Money>> accountsAndAmounts(const ledger::Posting& posting)
{
    std::multiset<std::pair<std::int64_t, db::Money>> lines;
    // Only the first entry is read; at() throws if the posting has none.
    for (const ledger::Line& made : posting.entries.at(0).lines)
        lines.emplace(made.account, made.amount);
    return lines;
}

// Sales and taxes are credited as negative amounts and payments debited as positive ones. A
// payment of 0.00 (the cheque) and a tax of 0.00 produce no line. An amount on a kind whose
// account is 0 is dropped, so kind 4's 5.00 leaves only the 100.00 bank debit against 100.00 of
// sales.
TEST(InvoicePosting, CreditsSalesAndTaxesAndDebitsEachPayment)
{
    DocumentHeader header;
    header.invoice = "1001";
    header.date = {2025, 3, 14};
    header.total = m("100.00");
    header.tax1 = m("7.00");
    header.tax2 = m("8.56");
    header.gTotal = m("115.56");
    const std::vector<DocumentLine> lines{line(4000, "60.00"), line(4010, "40.00")};
    using Lines = std::multiset<std::pair<std::int64_t, db::Money>>;
    const struct {
        const char* name;
        std::vector<std::pair<int, const char*>> payments;
        const char* tax1;
        const char* tax2;
        Lines expected;
    } cases[] = {
        {"on account",
         {{2, "115.56"}},
         "7.00",
         "8.56",
         {{4000, m("-60.00")}, {4010, m("-40.00")}, {FederalTax, m("-7.00")}, {ProvincialTax, m("-8.56")},
          {Receivables, m("115.56")}}},
        {"part cash, part on account, a zero cheque",
         {{1, "50.00"}, {2, "65.56"}, {3, "0.00"}},
         "7.00",
         "8.56",
         {{4000, m("-60.00")}, {4010, m("-40.00")}, {FederalTax, m("-7.00")}, {ProvincialTax, m("-8.56")},
          {Bank, m("50.00")}, {Receivables, m("65.56")}}},
        {"no taxes",
         {{1, "100.00"}},
         "0.00",
         "0.00",
         {{4000, m("-60.00")}, {4010, m("-40.00")}, {Bank, m("100.00")}}},
        {"an amount on a kind without an account is not a line",
         {{1, "100.00"}, {4, "5.00"}},
         "0.00",
         "0.00",
         {{4000, m("-60.00")}, {4010, m("-40.00")}, {Bank, m("100.00")}}},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy of the header, so one case's payments never carry
        // into the next. Only the taxes and payments change, while total and gTotal stay at 100.00
        // and 115.56.
        DocumentHeader paid = header;
        paid.tax1 = m(c.tax1);
        paid.tax2 = m(c.tax2);
        for (const auto& [kind, amount] : c.payments)
            paid.pmt[size_t(kind - 1)] = m(amount);
        // The client name passed here becomes each posted line's description, as the next test
        // checks.
        EXPECT_EQ(accountsAndAmounts(invoicePosting(paid, lines, control(), "Acme Ltd")), c.expected) << c.name;
    }
}

// The header sets only tax 1 (7.00) and the on-account payment (pmt[1] = 107.00). The three lines
// are therefore the sale on 4000, federal tax and receivables; no line for tax 2 because it is 0.
// Period 0 in the control must reach every line unchanged, and a payment on receivables adds no
// bank item.
TEST(InvoicePosting, EveryLineIsJournalOneUnderTheNumberDateAndClient)
{
    DocumentHeader header;
    header.invoice = "1001";
    header.date = {2025, 3, 14};
    header.tax1 = m("7.00");
    header.pmt[1] = m("107.00");
    InvoicingControl openingPeriod = control();
    openingPeriod.period = 0;
    const ledger::Posting posting = invoicePosting(header, {line(4000, "100.00")}, openingPeriod, "Acme Ltd");
    ASSERT_EQ(posting.entries.size(), 1u);
    ASSERT_EQ(posting.entries[0].lines.size(), 3u);
    for (const ledger::Line& made : posting.entries[0].lines) {
        EXPECT_EQ(made.journal, ledger::SalesJournal);
        EXPECT_EQ(made.period, 0) << "period 0 stays 0";
        EXPECT_EQ(made.reference, "1001");
        EXPECT_EQ(made.date, (db::Date{2025, 3, 14}));
        EXPECT_EQ(made.description, "Acme Ltd");
        EXPECT_EQ(made.type, "");
        EXPECT_FALSE(made.addToExisting);
    }
    EXPECT_TRUE(posting.bankItems.empty());
}

} // namespace
