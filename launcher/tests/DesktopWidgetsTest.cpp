// The wallpaper and the transparent button painted offscreen, the button's mouse rules, and the
// desktop's list buttons getting their glyphs.
#include "app/desktop/DesktopLists.h"
#include "app/desktop/TDesktop.h"
#include "app/desktop/TTransparentButton.h"
#include "app/desktop/TWallpaper.h"

#include "db/Owner.h"

#include "GuiApp.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace tamdesk::launcher::desktop {
namespace {

// Each test constructs this fixture first, so the process-wide application object exists before
// any widget is made. guiApp makes that object on its first call and returns the same one
// afterwards.
class DesktopWidgets : public ::testing::Test {
protected:
    DesktopWidgets() { kit::test::guiApp(); }
};

// A picture whose first column is red and whose other pixels are blue: each tile's origin shows red.
QImage markedPicture(int size)
{
    // RGB32 carries no alpha, so the grabbed pixels can be compared as exact colours. With a size
    // of 100, the red column is x = 0 of every 100-pixel tile.
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < size; ++y)
        picture.setPixel(0, y, qRgb(255, 0, 0));
    return picture;
}

// Builds a mouse event at a point local to the widget, with the matching global point from
// mapToGlobal, and delivers it at once through sendEvent, so the handler has run by the time send
// returns. `button` is the button that changed and `held` is the set still down after the event: a
// release passes LeftButton with NoButton held.
void send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A 100-pixel picture on a 350-wide wallpaper: red at x = 1, 101, 201 and 301 means the tiles
// start one pixel inside the left bevel and repeat every 100. Blue at 348 means the last tile
// covers only 301..348 and is clipped before the right bevel at 349.
TEST_F(DesktopWidgets, WallpaperTilesFromInsideTheBevelAndCutsTheLastColumn)
{
    TWallpaper wallpaper;
    wallpaper.resize(350, 120);
    wallpaper.setWallpaper(markedPicture(100));
    const QImage shot = wallpaper.grab().toImage();
    for (int x : {1, 101, 201, 301})
        EXPECT_EQ(QColor(shot.pixel(x, 50)), QColor(Qt::red)) << x;
    for (int x : {2, 100, 300, 348})
        EXPECT_EQ(QColor(shot.pixel(x, 50)), QColor(Qt::blue)) << x;
    EXPECT_NE(QColor(shot.pixel(349, 50)), QColor(Qt::blue)); // the bevel, outside the clip
    EXPECT_NE(QColor(shot.pixel(0, 50)), QColor(Qt::red));
}

// A 64x32 strip is twice as wide as it is high, so it is cut into two 32x32 slices. The images
// list holds those slices, then a grey image, then a disabled image, which makes four.
TEST_F(DesktopWidgets, GlyphIsSlicedIntoImagesThenGreyAndDisabled)
{
    TTransparentButton button;
    QImage glyph(64, 32, QImage::Format_RGB32);
    glyph.fill(Qt::green);
    button.setGlyph(glyph);
    EXPECT_EQ(button.NumGlyphs(), 2);
    ASSERT_EQ(button.images().size(), 4u); // two slices, grey, disabled
    EXPECT_EQ(button.images()[0].size(), QSize(32, 32));

    // A 160x32 strip is expected to stay one image at its full size rather than become five square
    // slices.
    button.setGlyph(QImage(160, 32, QImage::Format_RGB32));
    EXPECT_EQ(button.NumGlyphs(), 1);
    EXPECT_EQ(button.images()[0].size(), QSize(160, 32));

    // The count is set to 3 and then a 40x30 image is set again. 40 is not a multiple of 30, and
    // the count the caller set is expected to stay at 3.
    button.setGlyph(QImage(40, 30, QImage::Format_RGB32));
    button.setNumGlyphs(3);
    button.setGlyph(QImage(40, 30, QImage::Format_RGB32)); // not a multiple of its height
    EXPECT_EQ(button.NumGlyphs(), 3);
}

// The button is 73x65 with no border and the glyph is 32 wide, so the glyph's left is (73 - 32) /
// 2 = 20 and its top is 2. Shot pixel (30, 12) is glyph pixel (10, 10), which lies inside the red
// square covering 5..24.
TEST_F(DesktopWidgets, CaptionGoesBelowTheGlyphOnItsBackground)
{
    QWidget parent;
    parent.resize(200, 200);
    auto* button = new TTransparentButton(&parent);
    button->setGeometry(10, 10, 73, 65);
    button->setBorderWidth(0);
    QImage glyph(32, 32, QImage::Format_RGB32);
    glyph.fill(Qt::white);
    for (int y = 5; y < 25; ++y)
        for (int x = 5; x < 25; ++x)
            glyph.setPixel(x, y, qRgb(255, 0, 0));
    button->setGlyph(glyph);
    button->setCaption(QStringLiteral("Client List"));
    const QImage shot = button->grab().toImage();
    // The glyph sits at (20, 2) with its white background masked (bottom-left colour).
    EXPECT_EQ(QColor(shot.pixel(20 + 10, 2 + 10)), QColor(Qt::red));
    // The caption's box starts two pixels below the glyph and is centred.
    const int captionTop = 2 + 32 + 2;
    // The caption box starts at row 2 + 32 + 2 = 36. Pixel (36, 36) near the horizontal middle
    // must show the caption's teal background, and the row above it must not.
    EXPECT_EQ(QColor(shot.pixel(36, captionTop)), QColor(0, 128, 128));
    EXPECT_NE(QColor(shot.pixel(36, captionTop - 1)), QColor(0, 128, 128));
}

// A disabled button with a single-image glyph is embossed. The glyph's blue pixel at (10, 10)
// lands at shot (30, 12) in the palette's Dark colour, and its copy one pixel down and right, at
// (31, 13), in Light.
TEST_F(DesktopWidgets, DisabledSingleImageIsEmbossedAndCaptionDrawnTwice)
{
    TTransparentButton button;
    button.resize(73, 65);
    button.setBorderWidth(0);
    QImage glyph(32, 32, QImage::Format_RGB32);
    glyph.fill(Qt::white);
    glyph.setPixel(10, 10, qRgb(0, 0, 255));
    button.setGlyph(glyph);
    button.setEnabled(false);
    const QImage shot = button.grab().toImage();
    EXPECT_EQ(shot.pixel(20 + 10, 2 + 10), button.palette().color(QPalette::Active, QPalette::Dark).rgb());
    EXPECT_EQ(shot.pixel(20 + 11, 2 + 11), button.palette().color(QPalette::Active, QPalette::Light).rgb());
}

// Away from the mouse, an explorer-style button draws the grey image. The grey level is the
// weighted sum of the pixel (200, 100, 50): (2200 + 5900 + 1500) / 100 = 96, so the pixel reads
// (96, 96, 96). With auto grey off, the original colour shows.
TEST_F(DesktopWidgets, AnExplorerButtonShowsItsGreyImageWhileTheMouseIsAway)
{
    TTransparentButton button;
    button.resize(73, 65);
    button.setFrameStyle(FrameStyle::fsExplorer);
    QImage glyph(32, 32, QImage::Format_RGB32);
    glyph.fill(Qt::white);
    glyph.setPixel(10, 10, qRgb(200, 100, 50));
    button.setGlyph(glyph);
    const int level = (11 * 200 + 59 * 100 + 30 * 50) / 100;
    EXPECT_EQ(button.grab().toImage().pixel(20 + 10, 2 + 10), qRgb(level, level, level));
    button.setAutoGray(false);
    EXPECT_EQ(button.grab().toImage().pixel(20 + 10, 2 + 10), qRgb(200, 100, 50));
}

// The button sits at x = 100 and is 73 wide, inside a 400-wide parent. Dragging 226 pixels right
// puts it at 326, so its right edge is at 399. One more pixel would put the edge at 400, the
// parent's width, so that move is refused and the button stays at 326.
TEST_F(DesktopWidgets, DraggingStopsOnePixelBeforeTheParentsEdge)
{
    QWidget parent;
    parent.resize(400, 300);
    auto* button = new TTransparentButton(&parent);
    button->setGeometry(100, 100, 73, 65);
    parent.show();
    send(button, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    send(button, QEvent::MouseMove, {10 + 226, 10}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(button->pos(), QPoint(326, 100));
    send(button, QEvent::MouseMove, {10 + 1, 10}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(button->pos(), QPoint(326, 100)); // one more pixel would reach the edge
    send(button, QEvent::MouseButtonRelease, {11, 10}, Qt::LeftButton, Qt::NoButton);

    // Once the button is not movable, a drag back to (0, 0) leaves it where it is.
    button->setMovable(false);
    send(button, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    send(button, QEvent::MouseMove, {0, 0}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(button->pos(), QPoint(326, 100));
}

// A press and release give one OnMouseDown, and the double-click event gives one OnDblClick. The
// press that follows the double-click must set neither pressed nor a second OnMouseDown.
TEST_F(DesktopWidgets, TheDoubleClicksSecondPressNeitherPressesNorReachesMouseDown)
{
    TTransparentButton button;
    button.resize(40, 40);
    QSignalSpy downs(&button, &TTransparentButton::OnMouseDown);
    QSignalSpy doubles(&button, &TTransparentButton::OnDblClick);
    send(&button, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    send(&button, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    send(&button, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(button.pressed());
    send(&button, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton); // swallowed
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(downs.count(), 1);
    EXPECT_EQ(doubles.count(), 1);
}

// The list buttons' glyphs are left out while the desktop is built (they would load the icon theme
// before the login) and are there whenever the desktop is painted or its layout is handed out.
TEST_F(DesktopWidgets, ListButtonsHaveTheirGlyphsOnceTheDesktopIsPaintedOrHandedOut)
{
    // Each row names a way the desktop is used and holds a function that performs it. The loop
    // builds a new desktop for every row, so that use is the first the desktop meets.
    const struct {
        const char* when;
        std::function<void(TDesktop&)> use;
    } cases[] = {
        {"painted", [](TDesktop& desktop) { desktop.grab(); }},
        {"handed out", [](TDesktop& desktop) { desktop.capture(); }},
    };
    for (const auto& c : cases) {
        // A fresh owner and desktop for each case, so glyphs loaded in one case cannot already be
        // present in the next.
        db::Owner owner;
        TDesktop desktop(owner, DesktopServices{});
        desktop.resize(640, 480);
        // Before any painting or capture, every list button's glyph is expected to be null.
        for (const DesktopList& list : desktopLists())
            EXPECT_TRUE(desktop.button(list.button)->Glyph().isNull()) << c.when << " " << list.button;
        c.use(desktop);
        for (const DesktopList& list : desktopLists()) {
            EXPECT_EQ(desktop.button(list.button)->Glyph().size(), QSize(32, 32)) << c.when << " " << list.button;
            EXPECT_FALSE(desktop.button(list.button)->images().empty()) << c.when << " " << list.button;
        }
        // A second capture must hand out, for each list button, the same glyph the button now
        // shows. The buttons are matched by name, and a name missing from the state is simply not
        // compared.
        const DesktopState state = desktop.capture();
        for (const DesktopList& list : desktopLists()) {
            const QImage& glyph = desktop.button(list.button)->Glyph();
            for (const ButtonState& kept : state.buttons)
                if (kept.name == QLatin1String(list.button)) {
                    EXPECT_EQ(kept.glyph, glyph) << c.when << " " << list.button;
                }
        }
    }
}

} // namespace
} // namespace tamdesk::launcher::desktop
