// The reconciliation's figures from tables of bank items: what a statement date shows, the sums in
// circulation, the difference, the book balance by period, and the typed period and amounts.
#include "ReconciliationRules.h"

#include "ledger/Balances.h"

#include "companydb/Schema.h"

#include <gtest/gtest.h>

namespace tamdesk::gl::test {
namespace {

db::Money money(const char* text)
{
    return db::Money::fromText(text);
}

// The reference is derived from the id as 100 + id, so item 3 gets "103".
ReconciliationItem item(std::int64_t id, int type, QDate date, const char* amount, bool tagged)
{
    ReconciliationItem made;
    made.id = id;
    made.type = type;
    made.reference = QString::number(100 + id);
    made.date = date;
    made.amount = money(amount);
    made.tagged = tagged;
    return made;
}

// Items 1 to 6 of the fixture fall on or before this date; items 7 and 8 fall after it.
const QDate statement(2026, 3, 31);

// Deposits, payables and payroll cheques and one item of another type, tagged and not, dated on,
// before and after the statement date.
std::vector<ReconciliationItem> fixture()
{
    // Items 2, 4 and 8 are tagged. Item 6 has type 7, which is none of the named types.
    return {
        item(1, DepositItem, QDate(2026, 3, 2), "500", false),
        item(2, DepositItem, QDate(2026, 3, 31), "75.25", true),
        item(3, ChequeItem, QDate(2026, 3, 15), "-200", false),
        item(4, ChequeItem, QDate(2026, 3, 20), "-40", true),
        item(5, PayrollChequeItem, QDate(2026, 3, 30), "-810.10", false),
        item(6, 7, QDate(2026, 3, 1), "-1.90", false),
        item(7, DepositItem, QDate(2026, 4, 1), "999", false),  // after the statement
        item(8, ChequeItem, QDate(2026, 4, 2), "-999", true),   // after the statement, tagged
    };
}

TEST(ReconciliationRules, ShowsCountsAndTagsOnlyItemsUpToTheStatementDate)
{
    // Items 7 and 8 are dated April, so they drop out and six remain. The last one shown is item
    // 6, the item of the other type.
    const auto shown = itemsShown(fixture(), statement);
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown.back().id, 6);
    // Untagged deposits into one sum; payables, payroll and any other type into the cheques.
    const Circulation sums = inCirculation(shown);
    EXPECT_EQ(sums.deposits, money("500"));
    // Only untagged non-deposits are counted: -200 (item 3) + -810.10 (item 5) + -1.90 (item 6) =
    // -1012. Item 4 is tagged and left out. Item 2 is tagged, so the deposits hold only item 1's
    // 500.
    EXPECT_EQ(sums.cheques, money("-1012"));
    // Item 8 is tagged but falls after the statement date, so only items 2 and 4 are listed.
    EXPECT_EQ(taggedItems(shown), (std::vector<std::int64_t>{2, 4}));

    struct Case {
        int type;
        std::vector<std::int64_t> untagged;
    };
    // Each named type yields only its own untagged item, for example ChequeItem gives {3} and not
    // the tagged 4.
    for (const Case& c : {Case{DepositItem, {1}}, Case{ChequeItem, {3}}, Case{PayrollChequeItem, {5}}})
        EXPECT_EQ(untaggedOfType(shown, c.type), c.untagged) << c.type;
    // A statement date before every item shows none.
    EXPECT_TRUE(itemsShown(fixture(), QDate(2026, 2, 28)).empty());
}

TEST(ReconciliationRules, DifferenceAddsEverythingWithItsSignLessTheBookBalance)
{
    struct Case {
        const char* statementBalance;
        const char* deposits;
        const char* cheques;
        const char* charges; // every other amount
        const char* book;
        const char* difference;
    };
    // Second case: 1000 + 500 - 200 + six charges of -1.5 (that is, -9) - 1300 = -9. Third case:
    // the statement balance and the sums are all zero, so the difference is the negated book
    // balance, 25.13.
    for (const Case& c : {Case{"1000", "500", "-200", "0", "1300", "0"},
                          Case{"1000", "500", "-200", "-1.5", "1300", "-9"},
                          Case{"0", "0", "0", "0", "-25.13", "25.13"},
                          Case{"-0.01", "0", "0", "0", "0", "-0.01"}}) {
        // All six charge fields (bank, line of credit, long-term interest and three other charges)
        // get the same amount, so each case adds that amount six times.
        AdditionalAmounts amounts;
        amounts.statementBalance = money(c.statementBalance);
        amounts.bankCharges = money(c.charges);
        amounts.lineOfCreditInterest = money(c.charges);
        amounts.longTermInterest = money(c.charges);
        amounts.otherCharges = {money(c.charges), money(c.charges), money(c.charges)};
        EXPECT_EQ(difference(amounts, {money(c.deposits), money(c.cheques)}, money(c.book)), money(c.difference))
            << c.statementBalance << " " << c.charges;
    }
}

TEST(ReconciliationRules, ReconcileRecomputesFromTheTagsGivenAndListsTheOpenItemsByType)
{
    AdditionalAmounts amounts;
    amounts.statementBalance = money("2000");
    auto items = fixture();
    // The difference is computed from the tags as they stand when reconcile is called.
    const Reconciliation before = reconcile(items, 3, statement, amounts, money("1488"));
    EXPECT_EQ(before.difference, money("0.00")); // 2000 + 500 - 1012 - 1488
    items[0].tagged = true;                       // the deposit of 500 cleared
    // With item 1 tagged, the deposits fall to 0, so the difference is 2000 + 0 - 1012 - 1488 =
    // -500.
    const Reconciliation after = reconcile(items, 3, statement, amounts, money("1488"));
    EXPECT_EQ(after.circulation.deposits, money("0"));
    EXPECT_EQ(after.difference, money("-500"));
    std::vector<int> types;
    // Only the untagged items shown are listed, with deposits first, then cheques, payroll cheques
    // and type 7.
    for (const auto& open : before.inCirculation())
        types.push_back(open.type);
    EXPECT_EQ(types, (std::vector<int>{DepositItem, ChequeItem, PayrollChequeItem, 7}));
}

TEST(ReconciliationRules, BookBalanceIsTheOpeningPlusThePeriodsUpToTheOneTyped)
{
    // Builds a glm row from the installed schema, with every value empty except the balances set
    // below.
    const db::TableInfo info{companydb::Schema::installed().table("glm"), 1, "glm", "main", ""};
    const ledger::GlmColumns columns(info);
    db::Row row{1, std::vector<db::Value>(info.definition.fields.size())};
    for (int n = 1; n <= 13; ++n)
        row.values[size_t(info.fieldIndex("Glm_current" + std::to_string(n)))] = db::Value(money("10"));
    // Glm_current14 holds the opening balance, and periods 1 to 13 each add 10.
    row.values[size_t(info.fieldIndex("Glm_current14"))] = db::Value(money("1000")); // the opening balance
    const ledger::AccountBalances account(columns, row);
    struct Case {
        int period;
        const char* balance;
    };
    // Period 0 is the opening balance alone. Period 3 is 1000 + 3 × 10 = 1030, and period 13 is
    // 1130.
    for (const Case c : {Case{0, "1000"}, Case{1, "1010"}, Case{3, "1030"}, Case{13, "1130"}})
        EXPECT_EQ(bookBalance(account, c.period), money(c.balance)) << c.period;
}

// Any period the ledger posts into, 13 too (a year of twelve periods stands there for its
// adjustments), and nothing else.
TEST(ReconciliationRules, PeriodIsAWholeNumberFromZeroToThirteen)
{
    struct Case {
        const char* typed;
        std::optional<int> period;
    };
    // Surrounding blanks are accepted (" 3 " reads as 3). A fraction, a sign, text or an empty
    // string is refused.
    for (const Case& c : {Case{"0", 0}, Case{" 3 ", 3}, Case{"12", 12}, Case{"13", 13}, Case{"14", std::nullopt},
                          Case{"-1", std::nullopt}, Case{"x", std::nullopt}, Case{"", std::nullopt},
                          Case{"2.5", std::nullopt}})
        EXPECT_EQ(reconciliationPeriod(c.typed).period, c.period) << c.typed;
    // The refusal carries the message that the form shows to the user.
    EXPECT_EQ(reconciliationPeriod("14").refusal, "The period must be a number from 0 to 13.");
}

TEST(ReconciliationRules, TypedAmountsAreReadInTheRegionalFormatAndRoundedAsACurrencyField)
{
    struct Case {
        const char* typed;
        QChar decimal;
        QChar thousands;
        std::optional<const char*> amount;
    };
    // An empty entry reads as 0. A trailing minus counts as a sign ("12.5-" is -12.5) and a
    // currency sign is dropped. Amounts round to two places, -0.125 to -0.12 and 0.135 to 0.14,
    // while "1.23456" is refused.
    for (const Case& c : {Case{"", u'.', u',', "0"}, Case{"1,234.56", u'.', u',', "1234.56"},
                          Case{"1 234,56", u',', u' ', "1234.56"}, Case{"12.5-", u'.', u',', "-12.5"},
                          Case{"-0.125", u'.', u',', "-0.12"}, Case{"0.135", u'.', u',', "0.14"},
                          Case{"$10.00", u'.', u',', "10"}, Case{"abc", u'.', u',', std::nullopt},
                          Case{"1.23456", u'.', u',', std::nullopt}}) {
        const auto amount = typedAmount(c.typed, c.decimal, c.thousands);
        // The presence of a value is asserted first, so *amount is read only when both sides have
        // a value.
        ASSERT_EQ(amount.has_value(), c.amount.has_value()) << c.typed;
        if (amount) {
            EXPECT_EQ(*amount, money(*c.amount)) << c.typed;
        }
    }
}

} // namespace
} // namespace tamdesk::gl::test
