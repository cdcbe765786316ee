#include "kit/tests/GuiApp.h"

#include "menus/MenuLayout.h"
#include "menus/OptionCodeRules.h"
#include "menus/OptionMenus.h"
#include "menus/OptionRights.h"

#include "kit/UserSecurityManager.h"
#include "l10n/Language.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace tamdesk::launcher {
namespace {

using kit::TUserSecurityManager;

std::unique_ptr<TUserSecurityManager> rightsWith(std::initializer_list<int> bits)
{
    std::vector<std::uint8_t> bytes(TUserSecurityManager::RightsSize, 0);
    for (const int bit : bits)
        bytes[bit / 8] |= std::uint8_t(1u << (bit % 8));
    auto rights = std::make_unique<TUserSecurityManager>();
    rights->setRights(bytes);
    return rights;
}

TEST(MenuLayout, EachOptionHasTheRightsBitOfItsPlace)
{
    // First and last option of each group that has options, so that a missing or misplaced item
    // anywhere in a group shows.
    const std::pair<const char*, int> cases[] = {
        {"rn41", 0},    {"rn58", 2},    {"rn43", 15},   {"rn52", 16},   {"rn47", 30},   {"rn59", 38},
        {"rn45", 45},   {"rn54", 47},   {"dw41", 105},  {"dw491", 107}, {"dw45", 120},  {"dw46", 121},
        {"dw44", 135},  {"dw43", 140},  {"dw51", 150},  {"dw52", 151},  {"kv41", 210},  {"kv471", 211},
        {"kv44", 225},  {"kv49", 227},  {"kv43", 240},  {"kv42", 245},  {"kv50", 255},  {"kv52", 257},
        {"hx42", 315},  {"hx51", 320},  {"hx47", 345},  {"hx46", 346},  {"mz41", 420},  {"mz42", 435},
        {"mz45", 450},  {"mz44", 453},  {"mz47", 465},  {"mz50", 467},  {"bq541", 525}, {"bq63", 534},
        {"bq44", 540},  {"bq46", 541},  {"bq42", 555},  {"bq703", 560}, {"bq48", 570},  {"bq5004", 575},
        {"sv41", 630},  {"sv50", 632},  {"sv43", 645},  {"sv44", 660},  {"sv48", 665},  {"sv51", 675},
        {"sv52", 676},
    };
    for (const auto& [code, bit] : cases) {
        const auto place = findOption(code);
        ASSERT_TRUE(place) << code;
        EXPECT_EQ(TUserSecurityManager::rightBit(place->tag, place->group, place->item), bit) << code;
    }
    for (const char* notAnOption : {"rn43f", "svopen", "svcreate", "plenik", "RN41"})
        EXPECT_FALSE(findOption(notAnOption)) << notAnOption;
}

class OptionMenusTest : public ::testing::Test {
protected:
    struct App {
        App() { kit::test::guiApp(); }
    } app;
    QMenuBar bar;
    std::vector<QString> started;
    OptionMenus menus{&bar, [this](const QString& name) { started.push_back(name); }};
};

TEST_F(OptionMenusTest, QuickItemsSeparatorAndGroupsInMenuOrder)
{
    const QMenu* gl = menus.menu(GeneralLedger);
    EXPECT_EQ(gl->objectName(), "Generalledger1");
    EXPECT_EQ(gl->property("tag").toInt(), 0);
    const QList<QAction*> top = gl->actions();
    ASSERT_EQ(top.size(), 8);
    EXPECT_EQ(top[0]->objectName(), "rn43f");
    EXPECT_TRUE(top[3]->isSeparator());
    EXPECT_EQ(top[4]->menu()->actions().first()->objectName(), "rn41");

    // The system manager keeps its empty groups, so that Reports stays group 2.
    const QList<QAction*> system = menus.menu(SystemManager)->actions();
    ASSERT_EQ(system.size(), 4);
    EXPECT_TRUE(system[1]->menu()->actions().isEmpty());
    EXPECT_EQ(system[2]->menu()->actions().first()->objectName(), "hx47");

    menus.item("rn43f")->trigger();
    menus.item("svcreate")->trigger();
    EXPECT_EQ(started, (std::vector<QString>{"rn43f", "svcreate"}));
}

TEST_F(OptionMenusTest, CaptionsInBothLanguages)
{
    menus.recaption(l10n::French);
    EXPECT_EQ(menus.menu(GeneralLedger)->title(), "Grand livre");
    EXPECT_EQ(menus.menu(AccountsReceivable)->title(), "Comptes clients");
    EXPECT_EQ(menus.menu(AccountsPayable)->title(), "Comptes fournisseurs");
    EXPECT_EQ(menus.item("sv47")->text(), "Age des dossiers");
    EXPECT_EQ(menus.item("bq703")->text(), "History register");

    menus.recaption(l10n::English);
    EXPECT_EQ(menus.menu(SystemManager)->title(), "System manager");
    EXPECT_EQ(menus.item("dw45")->text(), "Sales and adjustments ");
    EXPECT_EQ(menus.item("dw45f")->text(), "Sales and adjustments");
    EXPECT_EQ(menus.item("sv47")->text(), "Print againg");
}

TEST_F(OptionMenusTest, NeutralCaptionsReplaceOnlyWhatTheLanguageChanges)
{
    menus.recaption(l10n::French);
    menus.applyNeutralCaptions(l10n::French);
    EXPECT_EQ(menus.item("rn56")->text(), "Rapport Tax 1 et Tax 2");
    EXPECT_EQ(menus.item("kv49")->text(), "Modification des chèques à émettre");
    EXPECT_EQ(menus.item("hx50")->text(), "Maintenance du format de chèque");

    menus.recaption(l10n::English);
    menus.applyNeutralCaptions(l10n::English);
    const std::pair<const char*, const char*> english[] = {
        {"rn56", "Tax 1 and Tax 2 report"},      {"kv49", "Edit check entries"},
        {"kv48", "List of checks to be issued"}, {"kv50", "Print and update checks"},
        {"hx50", "Maintenance of check format"},
    };
    for (const auto& [code, caption] : english)
        EXPECT_EQ(menus.item(code)->text(), caption) << code;
    EXPECT_EQ(menus.item("kv45f")->text(), "Cash disbursements");
}

TEST_F(OptionMenusTest, RightsEnableOptionsAndTheirQuickItems)
{
    const std::vector<int> all{GeneralLedger, AccountsReceivable, AccountsPayable, SystemManager, Invoicing, Payroll, Tracker};
    menus.markRights(*rightsWith({226}), all);
    for (const auto& [name, action] : menus.items())
        EXPECT_EQ(action->isEnabled(), name == "kv45" || name == "kv45f") << name.toStdString();
    // The tracker's own items have no bit.
    EXPECT_TRUE(menus.item("svopen")->isEnabled());
    EXPECT_TRUE(menus.item("svcreate")->isEnabled());

    menus.markRights(*rightsWith({15, 676}), all);
    EXPECT_TRUE(menus.item("rn43f")->isEnabled());
    EXPECT_TRUE(menus.item("sv52")->isEnabled());
    EXPECT_FALSE(menus.item("kv45f")->isEnabled());
}

TEST(OptionCodeRules, SuffixesOfOtherEntryPoints)
{
    struct Case {
        const char* code;
        const char* option;
        bool shortcut;
    };
    const Case cases[] = {
        {"rn43f", "rn43", false}, {"dw41S", "dw41", true},   {"vrosk", "vrosk", false},
        {"vroskf", "vrosk", false}, {"hx42fp", "hx42", false}, {"hx42pf", "hx42p", false},
        {"rn43", "rn43", false},  {"rn43Sf", "rn43", true},  {"", "", false},
    };
    for (const Case& c : cases) {
        const OptionRequest request = readOptionCode(c.code);
        EXPECT_EQ(request.code, c.option) << c.code;
        EXPECT_EQ(request.fromShortcut, c.shortcut) << c.code;
    }
    EXPECT_TRUE(needsTrackerDatabase("sv41"));
    EXPECT_FALSE(needsTrackerDatabase("svcreate"));
    EXPECT_FALSE(needsTrackerDatabase("rn41"));
    // The data root's users and companies can be kept with no company linked; nothing else can.
    for (const auto& [code, needs] : {std::pair{"hx43", false}, {"vrosk", false}, {"hx46", false}, {"hx47", false},
                                      {"plenik", false}, {"hx42", true}, {"rn43", true}, {"sv41", true}})
        EXPECT_EQ(needsCompany(code), needs) << code;
}

TEST(OptionRights, EveryPathIsCheckedByTheOptionsOwnBit)
{
    const auto owned = rightsWith({226, 315});
    const TUserSecurityManager& rights = *owned;
    EXPECT_TRUE(mayStartOption(rights, "kv45"));
    EXPECT_FALSE(mayStartOption(rights, "kv44"));
    EXPECT_TRUE(mayStartOption(rights, "svcreate"));
    EXPECT_FALSE(mayStartOption(rights, "plenik"));
    EXPECT_FALSE(mayStartOption(rights, "kv4")); // never by a part of a code

    struct Case {
        const char* program;
        const char* security;
        bool allowed;
    };
    const Case tools[] = {
        {"plenik", "hx42", true},  // like the parameters option, which the user has
        {"plenik", "hx43", false},
        {"kv44", "hx42", false},   // a library of an option needs that option's right
        {"kv45", "", true},
        {"notepad", "", true},     // no option named: always allowed
        {"notepad", "kv45f", true}, // quick items are not options
        {"notepad", "sv41", true},  // the tracker's options are not looked at
    };
    for (const Case& c : tools)
        EXPECT_EQ(mayStartToolsEntry(rights, c.program, c.security), c.allowed) << c.program << " " << c.security;
}

} // namespace
} // namespace tamdesk::launcher
