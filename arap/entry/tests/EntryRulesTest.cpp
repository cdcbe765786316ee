// The entry screen's rules: the debit/credit exchange and the totals, the account of a row's text,
// the first free row, the invoice check per type, and Accept's checks in each side's order.
#include "EntryRules.h"

#include <gtest/gtest.h>

namespace tamdesk::arap {
namespace {

db::Money money(const char* text)
{
    return db::Money::fromText(text);
}

TEST(GridAmountsTest, LeavingACellExchangesTheSidesAndKeepsTheTotals)
{
    struct Case {
        const char* name;
        bool debitCell; // the cell left
        const char* debitBefore;
        const char* creditBefore;
        const char* remembered; // the cell's amount when it was entered
        const char* typed;
        const char* debitAfter;
        const char* creditAfter;
        const char* totalDebit;
        const char* totalCredit;
    };
    // Every case starts from totals of 100.00 debit and 80.00 credit that include the row.
    const Case cases[] = {
        {"a debit typed over a credit clears it", true, "0", "50.00", "0", "50.00", "50.00", "0", "150.00", "30.00"},
        {"a credit typed over a debit clears it", false, "20.00", "0", "0", "20.00", "0", "20.00", "80.00", "100.00"},
        {"a changed debit moves its total by the change", true, "30.00", "0", "30.00", "45.00", "45.00", "0",
         "115.00", "80.00"},
        {"a debit emptied leaves the credit", true, "0", "50.00", "0", "0", "0", "50.00", "100.00", "80.00"},
        {"a credit lowered to zero takes it out of its total", false, "0", "40.00", "40.00", "0", "0", "0",
         "100.00", "40.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridAmounts amounts;
        // The other rows make up the starting totals.
        amounts.setDebit(9, money("100.00") - money(c.debitBefore));
        // An empty remembered amount adds the whole cell to its total. The asserts below rely on
        // this to confirm that the starting totals came to 100.00 and 80.00.
        amounts.leaveDebit(9, {});
        amounts.setCredit(8, money("80.00") - money(c.creditBefore));
        amounts.leaveCredit(8, {});
        amounts.setDebit(2, money(c.debitBefore));
        amounts.leaveDebit(2, {});
        amounts.setCredit(2, money(c.creditBefore));
        amounts.leaveCredit(2, {});
        ASSERT_EQ(amounts.totalDebit(), money("100.00"));
        ASSERT_EQ(amounts.totalCredit(), money("80.00"));

        // The remembered amount is what the cell held when it was entered, so its total moves only
        // by the difference. In the changed-debit case, 30.00 becomes 45.00 and the debit total
        // goes from 100.00 to 115.00.
        if (c.debitCell) {
            amounts.setDebit(2, money(c.typed));
            amounts.leaveDebit(2, money(c.remembered));
        } else {
            amounts.setCredit(2, money(c.typed));
            amounts.leaveCredit(2, money(c.remembered));
        }
        EXPECT_EQ(amounts.debit(2), money(c.debitAfter));
        EXPECT_EQ(amounts.credit(2), money(c.creditAfter));
        EXPECT_EQ(amounts.totalDebit(), money(c.totalDebit));
        EXPECT_EQ(amounts.totalCredit(), money(c.totalCredit));
    }
}

TEST(GridAmountsTest, ARowOutsideTheGridReadsZeroAndTakesNothing)
{
    GridAmounts amounts;
    // Rows 0, 10 and -1 lie outside the rows 1 to 9 that the other tests use. An amount set there
    // reads back as zero and never reaches the debit total.
    for (int row : {0, 10, -1}) {
        amounts.setDebit(row, money("5.00"));
        amounts.leaveDebit(row, {});
        EXPECT_EQ(amounts.debit(row), db::Money());
    }
    EXPECT_EQ(amounts.totalDebit(), db::Money());
}

TEST(EntryRulesTest, TheAccountOfARowIsItsWholeNumberElseZero)
{
    // Blanks around the digits are accepted. Letters, an empty or blank text, or a number as long
    // as the last one all give account 0.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"", 0}, {"   ", 0}, {"abc", 0}, {"12a", 0}, {"1010", 1010}, {" 4000 ", 4000}, {"99999999999", 0},
    };
    for (const auto& [text, account] : cases)
        EXPECT_EQ(accountOf(QString::fromUtf8(text)), account) << text;
}

TEST(EntryRulesTest, TheCurrentRowStartsOnTheFirstRowWithoutAnAccount)
{
    // The result counts rows from 1, so a zero in the fourth place gives 4. When every row already
    // has an account, the result falls back to row 1.
    EXPECT_EQ(firstFreeRow({1200, 4000, 4010, 0, 0, 0, 0, 0, 0}), 4);
    EXPECT_EQ(firstFreeRow({0, 4000, 4010, 0, 0, 0, 0, 0, 0}), 1);
    EXPECT_EQ(firstFreeRow({1, 2, 3, 4, 5, 6, 7, 8, 9}), 1);
    EXPECT_EQ(firstFreeRow({1, 2, 3, 4, 5, 6, 7, 8, 0}), 9);
}

// A screen that passes every check; each case spoils some of it.
AcceptScreen goodScreen()
{
    // A credit memo whose invoice and reference are set, with 20.00 credited on row 1 and debited
    // on row 2, so it balances. Row 1 is the control account, but this is not a cash sale.
    AcceptScreen screen;
    screen.type = RowType::Credit;
    screen.invoice = "100";
    screen.reference = "CM-1";
    screen.accounts = {1200, 4000, 0, 0, 0, 0, 0, 0, 0};
    screen.controlAccount = 1200;
    screen.amounts.setCredit(1, money("20.00"));
    screen.amounts.leaveCredit(1, {});
    screen.amounts.setDebit(2, money("20.00"));
    screen.amounts.leaveDebit(2, {});
    return screen;
}

TEST(EntryRulesTest, AcceptChecksRunInEachSidesOrder)
{
    // Each side gives the step that refuses the screen, or none, and whether the posting was
    // marked before that step. The two sides run their checks in different orders.
    struct Case {
        const char* name;
        std::function<void(AcceptScreen&)> spoil;
        std::optional<AcceptStep> sales;
        bool salesMarked;
        std::optional<AcceptStep> purchases;
        bool purchasesMarked;
    };
    // One cent of debit on row 3 puts the debit total above the credit total.
    const auto outOfBalance = [](AcceptScreen& s) {
        s.amounts.setDebit(3, money("0.01"));
        s.amounts.leaveDebit(3, {});
    };
    // The sales side marks before any check and tests the balance first. The purchases side checks
    // the invoice number and the reference before it marks, so those refusals leave the posting
    // unmarked.
    const Case cases[] = {
        {"nothing wrong", [](AcceptScreen&) {}, std::nullopt, true, std::nullopt, true},
        {"out of balance", outOfBalance, AcceptStep::Balance, true, AcceptStep::Balance, true},
        {"out of balance and no invoice",
         [&](AcceptScreen& s) {
             outOfBalance(s);
             s.invoice.clear();
         },
         AcceptStep::Balance, true, AcceptStep::InvoiceNumber, false},
        {"an invoice of blanks", [](AcceptScreen& s) { s.invoice = "   "; }, AcceptStep::InvoiceNumber, true,
         AcceptStep::InvoiceNumber, false},
        {"out of balance and no reference on a memo",
         [&](AcceptScreen& s) {
             outOfBalance(s);
             s.reference.clear();
         },
         AcceptStep::Balance, true, AcceptStep::Reference, false},
        {"a sale needs no reference",
         [](AcceptScreen& s) {
             s.type = RowType::Sale;
             s.reference.clear();
         },
         std::nullopt, true, std::nullopt, true},
        {"a cash sale on the control account", [](AcceptScreen& s) { s.cashSale = true; }, AcceptStep::CashSale,
         true, AcceptStep::CashSale, true},
        {"a cash sale elsewhere",
         [](AcceptScreen& s) {
             s.cashSale = true;
             s.accounts[0] = 1000;
         },
         std::nullopt, true, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcceptScreen screen = goodScreen();
        c.spoil(screen);
        // The same spoiled screen is checked against both sides' rules.
        for (const auto& [side, step, marked] : {std::tuple{&salesSide(), c.sales, c.salesMarked},
                                                 std::tuple{&purchasesSide(), c.purchases, c.purchasesMarked}}) {
            SCOPED_TRACE(side->formName);
            const AcceptCheck check = checkAccept(*side, screen);
            EXPECT_EQ(check.markedPosting, marked);
            ASSERT_EQ(check.refusal.has_value(), step.has_value());
            if (step) {
                EXPECT_EQ(check.refusal->step, *step);
            }
        }
    }
}

TEST(EntryRulesTest, TheCashSaleRefusalNamesTheFirstRowOnTheControlAccountWithAnAmount)
{
    AcceptScreen screen = goodScreen();
    screen.cashSale = true;
    screen.accounts = {1200, 4000, 1200, 0, 0, 0, 0, 0, 0};
    // The amounts are cleared, so row 1 holds the control account but no amount. Row 3 is
    // therefore the first control-account row with an amount, and the refusal names row 3, not row
    // 1.
    screen.amounts = GridAmounts();
    screen.amounts.setDebit(2, money("5.00"));
    screen.amounts.leaveDebit(2, {});
    screen.amounts.setCredit(3, money("5.00"));
    screen.amounts.leaveCredit(3, {});
    const AcceptCheck check = checkAccept(salesSide(), screen);
    ASSERT_TRUE(check.refusal);
    EXPECT_EQ(check.refusal->message, EntryMessage::CashOnControl);
    EXPECT_EQ(check.refusal->row, 3);
}

TEST(EntryRulesTest, TheCaptionNamesThePeriodAndItsMonth)
{
    // The caption is the prefix, the period, " : " and the month. An empty month leaves the
    // caption ending in " : ".
    EXPECT_EQ(periodCaption("Purchases current period is ", 3, "March"), "Purchases current period is 3 : March");
    EXPECT_EQ(periodCaption("Sales and adjustments current period is ", 0, ""),
              "Sales and adjustments current period is 0 : ");
}

} // namespace
} // namespace tamdesk::arap
