/*
 * Checks OptionMenus built on a bare menu bar. The tests cover menu order and object names,
 * captions in French and English, neutral captions applied over them, and which items a rights bit
 * set enables. Triggered items report their names through the constructor callback into started.
 * rightsWith packs bits the same way as the launcher fixture's setRights.
 */
#include "GuiApp.h"

#include "kit/OptionMenus.h"

#include "kit/UserSecurityManager.h"
#include "l10n/Language.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace tamdesk::launcher {

using kit::OptionMenus;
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

class OptionMenusTest : public ::testing::Test {
protected:
    // Declared first so the GUI application exists before the QMenuBar and the menus are
    // constructed.
    struct App {
        App() { kit::test::guiApp(); }
    } app;
    QMenuBar bar;
    std::vector<QString> started;
    OptionMenus menus{&bar, [this](const QString& name) { started.push_back(name); }};
};

TEST_F(OptionMenusTest, QuickItemsSeparatorAndGroupsInMenuOrder)
{
    const QMenu* gl = menus.menu(kitcore::GeneralLedger);
    EXPECT_EQ(gl->objectName(), "Generalledger1");
    EXPECT_EQ(gl->property("tag").toInt(), 0);
    const QList<QAction*> top = gl->actions();
    // Quick items come first, a separator follows at index 3, and group submenus start at index 4.
    ASSERT_EQ(top.size(), 8);
    EXPECT_EQ(top[0]->objectName(), "rn43f");
    EXPECT_TRUE(top[3]->isSeparator());
    EXPECT_EQ(top[4]->menu()->actions().first()->objectName(), "rn41");

    // The system manager keeps its empty groups, so that Reports stays group 2.
    const QList<QAction*> system = menus.menu(kitcore::SystemManager)->actions();
    ASSERT_EQ(system.size(), 4);
    EXPECT_TRUE(system[1]->menu()->actions().isEmpty());
    EXPECT_EQ(system[2]->menu()->actions().first()->objectName(), "hx47");

    menus.item("rn43f")->trigger();
    menus.item("svcreate")->trigger();
    // Each trigger reaches the callback at once, in trigger order.
    EXPECT_EQ(started, (std::vector<QString>{"rn43f", "svcreate"}));
}

TEST_F(OptionMenusTest, CaptionsInBothLanguages)
{
    menus.recaption(l10n::French);
    EXPECT_EQ(menus.menu(kitcore::GeneralLedger)->title(), "Grand livre");
    EXPECT_EQ(menus.menu(kitcore::AccountsReceivable)->title(), "Comptes clients");
    EXPECT_EQ(menus.menu(kitcore::AccountsPayable)->title(), "Comptes fournisseurs");
    EXPECT_EQ(menus.item("sv47")->text(), "Age des dossiers");
    // This item is expected to keep its English text under French.
    EXPECT_EQ(menus.item("bq703")->text(), "History register");

    menus.recaption(l10n::English);
    EXPECT_EQ(menus.menu(kitcore::SystemManager)->title(), "System manager");
    // Captions are compared exactly, so the trailing space here tells dw45 apart from dw45f.
    EXPECT_EQ(menus.item("dw45")->text(), "Sales and adjustments ");
    EXPECT_EQ(menus.item("dw45f")->text(), "Sales and adjustments");
    EXPECT_EQ(menus.item("sv47")->text(), "Print againg");
}

TEST_F(OptionMenusTest, NeutralCaptionsReplaceOnlyWhatTheLanguageChanges)
{
    menus.recaption(l10n::French);
    // Neutral captions are applied over a finished recaption, and the expectations hold only after
    // both calls.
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
    // A quick item keeps its own caption even where its option's caption is replaced.
    EXPECT_EQ(menus.item("kv45f")->text(), "Cash disbursements");
}

TEST_F(OptionMenusTest, RightsEnableOptionsAndTheirQuickItems)
{
    const std::vector<int> all{kitcore::GeneralLedger, kitcore::AccountsReceivable, kitcore::AccountsPayable,
                               kitcore::SystemManager, kitcore::Invoicing, kitcore::Payroll,
                               kitcore::Tracker};
    // Bit 226 alone (byte 28, mask 4) is expected to enable only kv45 and its quick item kv45f
    // among items().
    menus.markRights(*rightsWith({226}), all);
    for (const auto& [name, action] : menus.items())
        EXPECT_EQ(action->isEnabled(), name == "kv45" || name == "kv45f") << name.toStdString();
    // The tracker's own items have no bit.
    EXPECT_TRUE(menus.item("svopen")->isEnabled());
    EXPECT_TRUE(menus.item("svcreate")->isEnabled());

    // Marking again replaces the earlier state: bits 15 and 676 (byte 84, mask 16) enable rn43f
    // and sv52, and kv45f goes back to disabled.
    menus.markRights(*rightsWith({15, 676}), all);
    EXPECT_TRUE(menus.item("rn43f")->isEnabled());
    EXPECT_TRUE(menus.item("sv52")->isEnabled());
    EXPECT_FALSE(menus.item("kv45f")->isEnabled());
}

} // namespace
} // namespace tamdesk::launcher
