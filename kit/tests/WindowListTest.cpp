/*
 * Tests the window and status helpers. The window list takes a snapshot of top-level widgets and
 * updates it only on Refresh. Quick-link detection looks for a shown window with one of two exact
 * titles. The status bar filler writes company, user and version only into a three-panel bar. The
 * version lookup answers an empty string for keys it lacks.
 */
#include "kit/QuickLinkDetection.h"
#include "kit/StatusBar.h"
#include "kit/Version.h"
#include "kit/WindowList.h"

#include "GuiApp.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QStatusBar>
#include <QWidget>

namespace tamdesk::kit {
namespace {

TEST(WindowList, SnapshotOfTopLevelWindows)
{
    test::guiApp();
    QWidget shown;
    shown.setWindowTitle(QString(300, 'x'));
    shown.show();
    TWindowList list;
    // Other tests' windows may still exist, so counts are taken relative to this one.
    const int before = list.Count();

    QWidget hidden;
    hidden.setWindowTitle("hidden");
    EXPECT_EQ(list.Count(), before) << "a snapshot does not follow new windows";
    list.Refresh();
    ASSERT_EQ(list.Count(), before + 1);

    bool sawShown = false, sawHidden = false;
    for (int i = 0; i < list.Count(); ++i) {
        const TWindowObject w = list.GetWindow(i);
        if (w.Handle == &shown) {
            sawShown = true;
            // A 300-character title comes back cut to its first 254.
            EXPECT_EQ(w.Caption, QString(254, 'x'));
            EXPECT_TRUE(w.Visible);
            EXPECT_TRUE(w.Enabled);
            EXPECT_FALSE(w.Iconic);
        } else if (w.Handle == &hidden) {
            sawHidden = true;
            // A widget that was never shown is still listed, as not visible.
            EXPECT_FALSE(w.Visible);
        }
    }
    EXPECT_TRUE(sawShown);
    EXPECT_TRUE(sawHidden);
}

TEST(QuickLinkDetection, OnlyAVisibleWindowWithTheExactTitleCounts)
{
    test::guiApp();
    struct Case {
        const char* title;
        bool visible;
        bool open;
    };
    const Case cases[] = {
        {"Quick Link", true, true},     {"Lien Rapide", true, true},
        {"Quick Link", false, false},   {"Quick Link - gl", true, false},
        {"quick link", true, false},    {"Lien rapide", true, false},
    };
    // Each window is destroyed at the end of its iteration, so no case sees the one before; with
    // none left, the last check is false.
    for (const Case& c : cases) {
        QWidget window;
        window.setWindowTitle(c.title);
        window.setVisible(c.visible);
        EXPECT_EQ(IsQuickLinkOpen(), c.open) << c.title << (c.visible ? " shown" : " hidden");
    }
    EXPECT_FALSE(IsQuickLinkOpen());
}

QStatusBar* barWithPanels(QWidget& owner, const QStringList& texts)
{
    auto* bar = new QStatusBar(&owner);
    for (const QString& text : texts)
        bar->addWidget(new QLabel(text));
    return bar;
}

QStringList panelTexts(const QStatusBar* bar)
{
    QStringList texts;
    for (const QLabel* label : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        texts << label->text();
    return texts;
}

TEST(StatusBar, ThreePanelsGetCompanyUserAndVersion)
{
    test::guiApp();
    TLinkSection link;
    link.Link_company = "2";
    link.Link_company_name = "Acme ltée";
    link.Link_user = "Jane";
    QWidget form;

    QStatusBar* three = barWithPanels(form, {"", "", "Version "});
    InitStatusBar(three, link);
    // A title-case difference or an added suffix counts as another title; the four-panel bar keeps
    // all of its texts.
    EXPECT_EQ(panelTexts(three), QStringList({"2-Acme ltée", "Jane", "Version " TAMDESK_VERSION}));
    EXPECT_EQ(GetFileVersion(), TAMDESK_VERSION);

    const QStringList launcherTexts{"a", "b", "c", "d"};
    QStatusBar* four = barWithPanels(form, launcherTexts);
    InitStatusBar(four, link);
    EXPECT_EQ(panelTexts(four), launcherTexts);
}

TEST(Version, KeysOfTheVersionInformation)
{
    const std::pair<const char*, const char*> cases[] = {
        {"FileVersion", TAMDESK_VERSION}, {"ProductVersion", TAMDESK_VERSION}, {"ProductName", "Tamdesk"},
        {"CompanyName", ""}, {"", ""},
    };
    for (const auto& [key, text] : cases)
        EXPECT_EQ(GetVersionInfo(QString::fromLatin1(key)), QString::fromLatin1(text)) << key;
}

} // namespace
} // namespace tamdesk::kit
