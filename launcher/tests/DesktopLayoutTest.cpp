// The kept desktop's encoding, the list panels' size and place rules, the account type words, the
// shortcut dialog's options and the window's kept place: without widgets.
#include "app/desktop/DesktopLayout.h"
#include "app/desktop/DesktopLists.h"
#include "app/desktop/ShortcutOptions.h"
#include "app/desktop/WindowPlacement.h"

#include "kit/core/MenuLayout.h"
#include "kit/core/UserRights.h"
#include "l10n/Language.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tamdesk::launcher::desktop {
namespace {

DesktopState sampleDesktop()
{
    // The sample has one of each row kind. Its caption has quotes, a percent sign and a line
    // break, its notes have a tab, a line break and an accented letter, and its second grid column
    // has width 0.
    DesktopState state;
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    state.wallpaper = WallpaperState{picture};
    ButtonState shortcut;
    shortcut.name = "dw41S";
    shortcut.geometry = {296, 256, 89, 89};
    shortcut.caption = "Clients = \"100%\"\nsecond line (car)";
    shortcut.glyph = picture;
    shortcut.fontFamily = "Arial";
    shortcut.fontColour = qRgb(255, 255, 255);
    shortcut.textAlign = TextAlign::ttaTopRight;
    shortcut.frameStyle = FrameStyle::fsMono;
    shortcut.movable = false;
    state.buttons.push_back(shortcut);
    state.panels.push_back({Clients, {10, 20, 580, 291}, true});
    state.grids.push_back({Clients, {{"Cli_code", 80}, {"Cli_name", 0}}});
    state.notes = NotesState{"Call the bank\n\tthen the auditor é"};
    return state;
}

TEST(DesktopLayout, EveryPropertySurvivesTheRoundTrip)
{
    const DesktopState before = sampleDesktop();
    const std::vector<DesktopRow> rows = encodeDesktop(before);
    // The rows come in this order: wallpaper, button, panel, grid, notes.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].kind, int(ComponentKind::Button));
    EXPECT_EQ(rows[2].kind, int(ComponentKind::Panel));
    EXPECT_EQ(rows[2].componentIndex, Clients);
    // gridFieldNames is the set of fields a grid may show; a column for any other field is
    // refused.
    const DesktopState after = decodeDesktop(rows, gridFieldNames);
    ASSERT_TRUE(after.wallpaper);
    EXPECT_EQ(after.wallpaper->picture.pixel(2, 1), qRgb(1, 2, 3));
    ASSERT_EQ(after.buttons.size(), 1u);
    const ButtonState& b = after.buttons[0];
    EXPECT_EQ(b.name, "dw41S");
    EXPECT_EQ(b.geometry, QRect(296, 256, 89, 89));
    EXPECT_EQ(b.caption, before.buttons[0].caption);
    EXPECT_EQ(b.textAlign, TextAlign::ttaTopRight);
    EXPECT_EQ(b.frameStyle, FrameStyle::fsMono);
    EXPECT_FALSE(b.movable);
    EXPECT_EQ(b.glyph.size(), QSize(3, 2));
    ASSERT_EQ(after.panels.size(), 1u);
    EXPECT_EQ(after.panels[0].geometry, QRect(10, 20, 580, 291));
    EXPECT_TRUE(after.panels[0].open);
    ASSERT_EQ(after.grids.size(), 1u);
    EXPECT_EQ(after.grids[0].columns.size(), 2u);
    EXPECT_EQ(after.grids[0].columns[0].width, 80);
    EXPECT_EQ(after.notes->text, before.notes->text);
}

TEST(DesktopLayout, ADamagedOrForeignRowIsRefusedWhole)
{
    const std::vector<DesktopRow> good = encodeDesktop(sampleDesktop());
    struct Case { const char* what; std::function<void(std::vector<DesktopRow>&)> damage; };
    // Each case spoils one row of a good encoding: the header version, the format of the whole
    // row, an extra key, a missing key, a bad number, a flag other than 0 or 1, an unknown panel
    // or row kind, a forbidden grid field, an escaped path as a button name, a caption over
    // length, or an undecodable glyph. Decoding must throw rather than return part of the desktop.
    const Case cases[] = {
        {"another version", [](auto& rows) { rows[1].data.replace("tamdesk-desktop 1", "tamdesk-desktop 2"); }},
        {"a stream of objects", [](auto& rows) { rows[1].data = "TPF0\x11TTransparentButton"; }},
        {"an unknown property", [](auto& rows) { rows[1].data += "\nOnClick=ExecuteIconOption"; }},
        {"a missing property", [](auto& rows) { rows[2].data.replace(QRegularExpression("\nopen=[01]"), ""); }},
        {"a width out of range", [](auto& rows) { rows[2].data.replace("width=580", "width=-5"); }},
        {"a flag that is not one", [](auto& rows) { rows[2].data.replace(QRegularExpression("open=[01]"), "open=yes"); }},
        {"a panel that does not exist", [](auto& rows) { rows[2].componentIndex = 7; }},
        {"a kind that does not exist", [](auto& rows) { rows[2].kind = 9; }},
        {"a grid field it does not show", [](auto& rows) { rows[3].data.replace("Cli_name", "Cli_password"); }},
        {"a button name that is no name", [](auto& rows) { rows[1].data.replace("name=dw41S", "name=..%2Fx"); }},
        {"a caption too long", [](auto& rows) { rows[1].data.replace("caption=", "caption=" + QString(300, 'x')); }},
        {"a glyph that is no picture", [](auto& rows) { rows[1].data.replace(QRegularExpression("glyph=[^\n]*"), "glyph=AAAA"); }},
    };
    for (const Case& c : cases) {
        std::vector<DesktopRow> rows = good;
        c.damage(rows);
        EXPECT_THROW(decodeDesktop(rows, gridFieldNames), DesktopFormatError) << c.what;
    }
}

TEST(DesktopLists, PanelsEnlargeReduceAndLayOutByTruncation)
{
    // The expected sizes match a width scaled by 1.15 and a height by 1.25 (1.15 for a popup),
    // each truncated. For example, 505 × 1.15 = 580.75 gives 580, and 233 × 1.15 = 267.95 gives
    // 267. Reducing truncates again, 580 / 1.15 = 504.3 gives 504, so the size does not return to
    // 505x233.
    EXPECT_EQ(enlarged({505, 233}), QSize(580, 291));
    EXPECT_EQ(popupEnlarged({505, 233}), QSize(580, 267));
    EXPECT_EQ(reduced(enlarged({505, 233})), QSize(504, 232)); // not the starting size
    EXPECT_EQ(enlarged({100, 100}).width(), 115);
    const TitleButtons lefts = titleButtonLefts(505);
    // For a panel 505 wide, the close button is at 505 − 23 = 482, and the enlarge and reduce
    // buttons are 23 and then 19 pixels further left.
    EXPECT_EQ(lefts.reduce, 440);
    EXPECT_EQ(lefts.enlarge, 459);
    EXPECT_EQ(lefts.close, 482);
    EXPECT_EQ(contentHeight(233), 199);
}

TEST(DesktopLists, APanelStaysWholeInsideTheWallpaper)
{
    const QSize wallpaper(800, 500);
    const QRect panel(100, 100, 505, 233);
    // Unlike a button, a panel may touch the far edge: 295 + 505 = 800 and 100 + 167 + 233 = 500
    // both pass, and one pixel more fails. A move to x −1 is refused.
    EXPECT_EQ(movedPanel(panel, {195, 0}, wallpaper), QPoint(295, 100)); // 295 + 505 = 800
    EXPECT_EQ(movedPanel(panel, {196, 0}, wallpaper), std::nullopt);
    EXPECT_EQ(movedPanel(panel, {0, 167}, wallpaper), QPoint(100, 267));
    EXPECT_EQ(movedPanel(panel, {0, 168}, wallpaper), std::nullopt);
    EXPECT_EQ(movedPanel(panel, {-101, 0}, wallpaper), std::nullopt);
}

TEST(DesktopLists, AccountTypeWordsInTheLanguageInForce)
{
    struct Case { const char* type; int language; const char* word; };
    // Letters match in either case, and French maps L to Passif and E to Dépense. A word that is
    // already a full word passes through. A letter the language does not know, and the empty
    // string, come back unchanged.
    const Case cases[] = {
        {"A", l10n::English, "Asset"},    {"p", l10n::English, "Liability"}, {"C", l10n::English, "Capital"},
        {"r", l10n::English, "Revenue"},  {"D", l10n::English, "Expense"},   {"L", l10n::English, "L"},
        {"a", l10n::French, "Actif"},     {"L", l10n::French, "Passif"},     {"E", l10n::French, "Dépense"},
        {"Revenu", l10n::French, "Revenu"}, {"Dépense", l10n::French, "Dépense"}, {"P", l10n::French, "P"},
        {"", l10n::English, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accountTypeWord(QString::fromUtf8(c.type), c.language), QString::fromUtf8(c.word)) << c.type;
}

TEST(ShortcutOptions, ARightIsTheOptionsOwnBitNeverASubstring)
{
    kitcore::UserRights rights;
    const kitcore::OptionPlace dw491 = *kitcore::findOption("dw491");
    rights.set(std::uint8_t(dw491.tag), std::uint8_t(dw491.group), std::uint8_t(dw491.item), true);
    // Only dw491 is granted, so exactly one option gets a code. The dw49 entry, whose code is a
    // prefix of dw491, must stay without one.
    const std::vector<ShortcutOption> options = shortcutOptions(rights, l10n::French, false, false);
    int allowed = 0;
    for (const ShortcutOption& option : options) {
        if (!option.code.empty())
            ++allowed;
        if (option.name.startsWith(kitcore::optionCaption("dw49", l10n::French) + " (car)")) {
            EXPECT_TRUE(option.code.empty()) << "dw49 is not dw491";
        }
    }
    EXPECT_EQ(allowed, 1);
    // Menus in menu-bar order, each option with its menu's suffix; no payroll when it is not listed.
    EXPECT_TRUE(options.front().name.endsWith(" (gl)"));
    EXPECT_TRUE(options.back().name.endsWith(" (sys)"));
    // With both flags true the list gains a last menu with the (sv) suffix.
    EXPECT_TRUE(shortcutOptions(rights, l10n::English, true, true).back().name.endsWith(" (sv)"));
}

TEST(WindowPlacement, KeptPlaceOrTheCentreWhenNoScreenShowsIt)
{
    // The value is height, x, y, width, then a flag. A non-number, too few fields or a zero height
    // read as nothing.
    EXPECT_EQ(formValue(QRect(10, 5, 800, 700)), "700,10,5,800,Y");
    EXPECT_EQ(readFormValue("700,10,5,800,Y"), QRect(10, 5, 800, 700));
    EXPECT_EQ(readFormValue("520,20,36,750,N"), QRect(20, 36, 750, 520));
    EXPECT_EQ(readFormValue("a,20,36,750,N"), std::nullopt);
    EXPECT_EQ(readFormValue("520,20,36"), std::nullopt);
    EXPECT_EQ(readFormValue("0,20,36,750,Y"), std::nullopt);
    const QList<QRect> screens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    EXPECT_EQ(placeOnScreens({2000, 100, 800, 600}, screens), QRect(2000, 100, 800, 600)); // second screen
    // A place that no screen shows is centred on the first screen: ((1920 − 800)/2, (1080 −
    // 600)/2) = (560, 240). The same happens when only 20 pixels are visible, since −780 + 800 =
    // 20.
    EXPECT_EQ(placeOnScreens({3300, 100, 800, 600}, screens), QRect(560, 240, 800, 600));  // that screen is gone
    EXPECT_EQ(placeOnScreens({-780, -5, 800, 600}, screens).topLeft(), QPoint(560, 240));  // 20 pixels shown only
    // A window larger than the only screen takes that screen's whole rectangle.
    EXPECT_EQ(placeOnScreens({100, 100, 2500, 1500}, {{0, 3000, 1024, 768}}), QRect(0, 3000, 1024, 768));
}

} // namespace
} // namespace tamdesk::launcher::desktop
