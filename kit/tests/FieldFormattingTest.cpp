/*
 * Checks how the kit formats the fields of one client row written in SetUp. SetDateFieldMasks
 * gives the listed datasets' date fields one display format and the edit mask built from it, and
 * leaves other fields alone. A money field's display mask decides the sign, the digit grouping and
 * any quoted suffix.
 */
#include "kit/FieldFormatting.h"
#include "kit/RegionalSettings.h"

#include "CompanyTable.h"

#include "settings/Settings.h"

#include <gtest/gtest.h>

using namespace tamdesk;
using namespace tamdesk::kit;

namespace {

// The client row dated 2004-01-05 with a balance of -1234.5, in the installation's default date
// format and with the currency symbol "Fr" after the amount.
struct ClientFields : ::testing::Test, kit::test::CompanyTable {
    db::Dataset clients{*db};

    void SetUp() override
    {
        // The settings are written before LoadRegionalSettings runs, so the regional state it
        // loads carries this date format and the currency symbol after the amount.
        settings::write(settings::keys::DateFmt, "DD/MM/YYYY");
        settings::write(settings::keys::CurrSmbl, "Fr");
        settings::write(settings::keys::CurrAlign, "R");
        LoadRegionalSettings();
        clients.setTableName("cli");
        clients.open();
        // The row is put in edit and posted so the two fields hold known values: 5 January 2004
        // and a balance of -1234.5.
        clients.edit();
        clients.field("Cli_date_created").setAsDate(db::Date(2004, 1, 5));
        clients.field("Cli_current_bal").setAsMoney(db::Money::fromText("-1234.5"));
        clients.post();
    }
};

} // namespace

TEST_F(ClientFields, SetDateFieldMasksGivesDateFieldsTheFormatAndItsMask)
{
    db::Field& date = clients.field("Cli_date_created");
    db::Field& code = clients.field("Cli_code");
    EXPECT_EQ(date.displayText(), "05/01/2004"); // the short date format in force
    // Each digit position of DD/MM/YYYY becomes a 9 and the separators stay, giving !99/99/9999;1;
    // and, after the change below, !9999-99-99;1; for YYYY-MM-DD.
    EXPECT_EQ(FieldEditMask(date), "!99/99/9999;1; ");

    SetDateFieldMasks({&clients}, "YYYY-MM-DD");
    EXPECT_EQ(date.displayFormat, "YYYY-MM-DD");
    EXPECT_EQ(date.displayText(), "2004-01-05");
    EXPECT_EQ(date.editText(), "2004-01-05");
    EXPECT_EQ(FieldEditMask(date), "!9999-99-99;1; ");
    EXPECT_EQ(code.displayFormat, "");   // other fields keep theirs
    EXPECT_EQ(FieldEditMask(code), "");
}

TEST_F(ClientFields, MoneyShowsThroughItsDisplayMask)
{
    db::Field& balance = clients.field("Cli_current_bal");
    // An empty format shows the plain value. The section after ; formats negatives, so the balance
    // shows in brackets without its sign. A quoted suffix is added after the digits while the
    // minus stays in front.
    const std::pair<const char*, const char*> cases[] = {
        {"", "-1234.5"},
        {"#,##0.00;(#,##0.00)", "(1,234.50)"},
        {"#,##0.00\"Fr\"", "-1,234.50Fr"},
    };
    for (const auto& [format, expected] : cases) {
        balance.displayFormat = format;
        EXPECT_EQ(balance.displayText(), expected) << format;
    }
}
