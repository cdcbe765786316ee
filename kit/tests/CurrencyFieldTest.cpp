/*
 * Checks the currency field class put on the client table's balance: amounts assigned as floats,
 * money or text are rounded to cents with halves going to the even cent, text may end in a minus,
 * and bounds refuse an amount before it is rounded, leaving the field as it was. The fixture
 * installs the class through a factory taking the minimum and maximum, opens the table and puts
 * its one record in edit, so each test writes straight to the field.
 */
#include "kit/TTamborelCurrencyField.h"

#include "CompanyTable.h"

#include "core/Error.h"

#include <gtest/gtest.h>

using namespace tamdesk;
using namespace tamdesk::kit;
using db::Money;

namespace {

// The client table's balance as a currency field, the current record in edit.
struct BalanceField : ::testing::Test, kit::test::CompanyTable {
    db::Dataset clients{*db};

    db::Field& open(double minValue = 0, double maxValue = 0)
    {
        clients.setTableName("cli");
        // The factory carries the bounds; the bounds test closes and reopens for each row so every
        // row gets its own.
        clients.setFieldClass("Cli_current_bal", TTamborelCurrencyField::factory(minValue, maxValue));
        clients.open();
        clients.edit();
        return clients.field("Cli_current_bal");
    }
};

} // namespace

TEST_F(BalanceField, AssignedAmountsRoundToCentsHalvesToEven)
{
    db::Field& balance = open();
    // Without this, the rounding checks could pass against a field of some other class.
    ASSERT_NE(dynamic_cast<TTamborelCurrencyField*>(&balance), nullptr);
    // Results follow the decimal text as written: 0.125 gives 0.12 and 0.135 gives 0.14, each
    // halfway case going to the even cent, and the last row needs more cents than 32 bits hold.
    const std::pair<double, const char*> cases[] = {
        {0.125, "0.12"},   {0.135, "0.14"},   {0.385, "0.38"},  {12.345, "12.34"},
        {-0.125, "-0.12"}, {2.675, "2.68"},   {1.5, "1.50"},    {0.115, "0.12"},
        {12.34, "12.34"},  {92233720368.545, "92233720368.54"}, // beyond 32-bit cents
    };
    for (const auto& [amount, expected] : cases) {
        balance.setAsFloat(amount);
        EXPECT_EQ(balance.asMoney(), Money::fromText(expected)) << amount;
    }
    // Money with more than two decimals is rounded the same way.
    balance.setAsMoney(Money::fromText("0.1250"));
    EXPECT_EQ(balance.asMoney(), Money::fromText("0.12"));
    clients.post();
    // A second dataset reads the table again, showing that the rounded amount is what post stored.
    db::Dataset reread(*db);
    reread.setTableName("cli");
    reread.open();
    EXPECT_EQ(reread.field("Cli_current_bal").asMoney(), Money::fromText("0.12"));
}

TEST_F(BalanceField, TextWithATrailingMinusIsNegative)
{
    db::Field& balance = open();
    const std::pair<const char*, const char*> cases[] = {
        {"12.50-", "-12.50"}, {"12.50 -", "-12.50"}, {" 3.125 ", "3.12"}, {"-7", "-7"},
        {"+7", "7"},          {"0-", "0"},
    };
    for (const auto& [text, expected] : cases) {
        balance.setAsText(text);
        EXPECT_EQ(balance.asMoney(), Money::fromText(expected)) << text;
    }
    // Empty text sets the field to null rather than zero; a comma as decimal mark is refused with
    // an engine error.
    balance.setAsText("");
    EXPECT_TRUE(balance.isNull());
    EXPECT_THROW(balance.setAsText("12,50"), db::EDBEngineError);
}

TEST_F(BalanceField, BoundsRefuseBeforeRoundingAndStoreNothing)
{
    struct Case {
        double min, max, amount;
        bool accepted;
    };
    // Bounds of 0 and 0 mean none; the -50 to 0 rows show that a minimum alone is enforced.
    const Case cases[] = {
        {0, 0, 1e9, true},        // no bounds
        {0, 0, -1e9, true},
        {0, 100, 100.004, false}, // would round to 100.00, refused first
        {0, 100, 100, true},
        {0, 100, -0.001, false},
        {-50, 0, -50, true},      // a minimum alone is a bound
        {-50, 0, 0.01, false},
    };
    for (const auto& c : cases) {
        clients.close();
        db::Field& balance = open(c.min, c.max);
        // A known amount in range, so that after a refusal the field can be checked to still hold
        // it.
        balance.setAsFloat(c.min); // in range in every case
        if (c.accepted) {
            EXPECT_NO_THROW(balance.setAsFloat(c.amount)) << c.amount;
        } else {
            try {
                balance.setAsFloat(c.amount);
                ADD_FAILURE() << c.amount << " accepted";
            } catch (const db::EDBEngineError& e) {
                // The refusal is a ValueOutOfRange error whose message names the field.
                EXPECT_TRUE(e.is(db::ErrorCode::ValueOutOfRange));
                EXPECT_NE(std::string(e.what()).find("Cli_current_bal"), std::string::npos) << e.what();
            }
            EXPECT_EQ(balance.asMoney(), Money::fromDouble(c.min)) << c.amount;
        }
        // Dropping the edit keeps a row's values out of the table before the next row reopens it.
        clients.cancel();
    }
}
