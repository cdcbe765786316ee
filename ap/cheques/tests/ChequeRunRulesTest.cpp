// The printing run's rules without a database: the period of a cheque's month, the numbers given
// to the list, a first number used meanwhile, and the ledger lines and bank items a list of cheques
// posts.
#include "cheques/ChequeNumbering.h"
#include "cheques/ChequeRun.h"
#include "cheques/ChequeRunStart.h"
#include "subledger/IssuedCheques.h"

#include "l10n/Language.h"

#include <gtest/gtest.h>

namespace tamdesk::cheques::test {
namespace {

db::Money m(const char* text)
{
    return db::Money::fromText(text);
}

TEST(ChequePeriodTest, FindsTheMonthByTheBeginningOfItsNameFrenchFirst)
{
    const std::vector<PeriodName> french{{1, "Janvier"}, {2, "Février"}, {3, "Mars"}, {4, "Avril"}};
    const std::vector<PeriodName> english{{1, "January"}, {2, "February"}, {3, "March"}, {4, "April"}};
    const std::vector<PeriodName> capitals{{1, "JANUARY 2024"}, {2, "FEBRUARY 2024"}, {3, "MARCH 2024"}};
    // Both names present: "Mai" (French) wins over "May" although "May" comes first.
    const std::vector<PeriodName> both{{7, "May"}, {8, "Mai"}};
    const std::vector<PeriodName> shifted{{4, "Octobre"}, {5, "Novembre"}};
    struct Case {
        const char* what;
        const std::vector<PeriodName>& periods;
        int month;
        int period;
    } cases[] = {
        {"French names", french, 3, 3},
        {"English names", english, 3, 3},
        {"capitals followed by the year", capitals, 3, 3},
        {"French wins", both, 5, 8},
        {"named nowhere: the first row", shifted, 3, 4},
        {"French accents", french, 2, 2},
        {"English name longer than the row's", english, 4, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chequePeriod(c.periods, c.month), c.period) << c.what;
    EXPECT_EQ(chequePeriod({}, 3), 0);
}

TEST(ChequeNumbersTest, TheFirstKeepsTheTypedTextTheOthersFollowInPlainDecimals)
{
    struct Case {
        const char* typed;
        std::size_t count;
        std::vector<std::string> numbers;
        int next;
    } cases[] = {
        {"0100", 3, {"0100", "101", "102"}, 103},
        {" 42 ", 2, {" 42 ", "43"}, 44},
        {"7", 1, {"7"}, 8},
        {"-2", 3, {"-2", "-1", "0"}, 1},
        {"2147483646", 1, {"2147483646"}, 2147483647},
    };
    for (const Case& c : cases) {
        const auto made = chequeNumbers(c.typed, c.count);
        if (!made) {
            ADD_FAILURE() << c.typed;
            continue;
        }
        EXPECT_EQ(made->numbers, c.numbers) << c.typed;
        EXPECT_EQ(made->next, c.next) << c.typed;
    }
    for (const char* refused : {"", "  ", "12a", "1.5", "abc", "99999999999"})
        EXPECT_FALSE(chequeNumbers(refused, 2)) << refused;
    EXPECT_FALSE(chequeNumbers("2147483647", 1)) << "the next number would not fit";
}

TEST(ChequeRunStartTest, AFirstNumberIsUsedMeanwhileWhenTheStoredNumberMovedPastIt)
{
    struct Case {
        const char* what;
        std::int64_t first, offered, stored;
        bool used;
    } cases[] = {
        {"the number offered, another run posted it", 1003, 1003, 1004, true},
        {"the number offered, another run posted three", 1003, 1003, 1006, true},
        {"typed within what another run posted", 1005, 1003, 1006, true},
        {"typed past it", 1006, 1003, 1006, false},
        {"nobody ran meanwhile", 1003, 1003, 1003, false},
        {"typed below the offer: left to the issued cheques' check", 700, 1003, 1006, false},
        {"the stored number was lowered", 1003, 1003, 900, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(usedMeanwhile(c.first, c.offered, c.stored), c.used) << c.what;
}

TEST(ChequeRunStartTest, ANumberIsItsTrimmedTextAsAWholeNumber)
{
    EXPECT_EQ(subledger::chequeNumberValue("0700"), 700);
    EXPECT_EQ(subledger::chequeNumberValue(" 42 "), 42);
    for (const char* other : {"", "D700", "7.5", "R100"})
        EXPECT_FALSE(subledger::chequeNumberValue(other)) << other;
}

RunCheque cheque(std::string number, std::string supplier, db::Money amount,
              std::vector<std::pair<std::int64_t, db::Money>> distribution)
{
    RunCheque c;
    c.header.supplier = std::move(supplier);
    c.header.chequeNumber = std::move(number);
    c.header.name = "North Supply and Wholesale Distribution of the Far North Ltd";
    c.header.date = db::Date(2026, 3, 10);
    c.header.amount = amount;
    for (std::size_t i = 0; i < distribution.size(); ++i)
        c.header.distribution.at(i) = {distribution[i].first, distribution[i].second};
    return c;
}

// The run refuses a cheque below zero before it makes its posting: every cheque that pays has its
// bank item; a cheque of 0 moves no money and has none.
TEST(ChequeRunPostingTest, OneEntryPerChequeAndABankItemPerChequeThatPays)
{
    const std::vector<PeriodName> periods{{1, "January"}, {2, "February"}, {3, "March"}};
    const std::vector<RunCheque> cheques{
        cheque("100", "NORTH", m("90"), {{2100, m("100")}, {1010, m("-90")}, {4950, m("-10")}, {0, m("5")}, {5000, m("0")}}),
        cheque("101", "", m("0"), {}),
        cheque("102", "NORTH", m("20"), {{2100, m("20")}, {1010, m("-20")}}),
    };
    const ledger::Posting posting = chequeRunPosting(cheques, periods);
    ASSERT_EQ(posting.entries.size(), 3u);
    const auto& first = posting.entries[0].lines;
    ASSERT_EQ(first.size(), 3u) << "lines without account or amount are left out";
    struct Expected {
        std::int64_t account;
        const char* amount;
        bool adds;
    } expected[] = {{2100, "100", false}, {1010, "-90", true}, {4950, "-10", true}};
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].account, expected[i].account);
        EXPECT_EQ(first[i].amount, m(expected[i].amount));
        EXPECT_EQ(first[i].addToExisting, expected[i].adds) << i;
        EXPECT_EQ(first[i].period, 3);
        EXPECT_EQ(first[i].journal, ledger::CashDisbursementsJournal);
        EXPECT_EQ(first[i].reference, "100");
        EXPECT_EQ(first[i].date, db::Date(2026, 3, 10));
        EXPECT_EQ(first[i].description, cheques[0].header.name);
    }
    EXPECT_TRUE(posting.entries[1].lines.empty());
    ASSERT_EQ(posting.bankItems.size(), 2u);
    EXPECT_EQ(posting.bankItems[0].type, ledger::PayablesCheque);
    EXPECT_EQ(posting.bankItems[0].reference, "100");
    EXPECT_EQ(posting.bankItems[0].code, "NORTH");
    EXPECT_EQ(posting.bankItems[0].name, "North Supply and Wholesale Distribution ");
    EXPECT_EQ(posting.bankItems[0].amount, m("-90"));
    EXPECT_EQ(posting.bankItems[1].reference, "102");
    EXPECT_EQ(posting.bankItems[1].amount, m("-20"));
}

} // namespace
} // namespace tamdesk::cheques::test
