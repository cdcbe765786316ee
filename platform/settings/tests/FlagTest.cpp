// Every switch of the settings reads through one rule: which values are on, for each meaning.
#include "settings/Flag.h"
#include "settings/Settings.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace tamdesk::settings {
namespace {

TEST(SettingsFlag, ValuesReadForEachMeaning)
{
    struct Case {
        const char* value;
        bool onWhenYes;
        bool onUnlessNo;
    };
    const Case cases[] = {
        {"Y", true, true},   {"y", true, true},    {"N", false, false}, {"n", false, false},
        {"", false, true},   {" Y", false, true},  {"Yes", false, true}, {"No", false, true},
        {"1", false, true},  {"0", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isOn(c.value), c.onWhenYes) << '"' << c.value << '"';
        EXPECT_EQ(isOn(c.value, FlagMeaning::OnUnlessNo), c.onUnlessNo) << '"' << c.value << '"';
    }
}

TEST(SettingsFlag, ReadsTheStoreOrTheDefault)
{
    test::TempDir dir;
    Store::redirect(dir / "tamdesk.ini");
    EXPECT_FALSE(flag(keys::Intl));     // default "N"
    EXPECT_TRUE(flag(keys::bannerads)); // default "y"
    Store::instance().write("SETTINGS", "intl", "y"); // names in any case
    EXPECT_TRUE(flag(keys::Intl));
    write(keys::payroll, QString());
    EXPECT_FALSE(flag(keys::payroll));
    EXPECT_TRUE(flag(keys::payroll, FlagMeaning::OnUnlessNo));
}

} // namespace
} // namespace tamdesk::settings
