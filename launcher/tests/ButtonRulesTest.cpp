// The desktop's geometry and image rules, without widgets.
#include "app/desktop/ButtonRules.h"

#include <gtest/gtest.h>

namespace tamdesk::launcher::desktop {
namespace {

// When the glyph's width is a multiple of its height, the quotient is the image count, up to four:
// 128/32 = 4. A quotient above four, such as 160/32 = 5, counts as one image. A width that is no
// multiple, or an empty glyph, keeps the previous count.
TEST(ButtonRules, GlyphImageCount)
{
    struct Case { QSize glyph; int previous; int expected; };
    const Case cases[] = {
        {{64, 32}, 1, 2},  // two images side by side
        {{128, 32}, 1, 4},
        {{160, 32}, 3, 1}, // five would be more than four: the whole glyph is one image
        {{40, 30}, 3, 3},  // not a multiple of its height: keeps the previous count
        {{32, 32}, 2, 1},
        {{0, 0}, 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numGlyphsFor(c.glyph, c.previous), c.expected) << c.glyph.width() << "x" << c.glyph.height();
}

TEST(ButtonRules, GlyphAndCaptionPlaces)
{
    // With a margin of 2, the glyph sits against the side the caption is not on, and the caption
    // is 2 pixels from the glyph. For ttaTop the glyph's top is 65 − 32 − 2 = 31 and the caption's
    // top is 31 − 13 − 2 = 16. The centred glyph is at ((73 − 32)/2, (65 − 32)/2) = (20, 16).
    const QSize button(73, 65);
    const QSize image(32, 32);
    const QSize text(40, 13);
    struct Case { TextAlign align; QPoint glyph; QPoint caption; };
    const Case cases[] = {
        // glyph left (73-32)/2 = 20; caption centred 73/2 - 40/2 = 16
        {TextAlign::ttaBottom, {20, 2}, {16, 2 + 32 + 2}},
        {TextAlign::ttaBottomLeft, {20, 2}, {2, 36}},
        {TextAlign::ttaBottomRight, {20, 2}, {73 - 40 - 2, 36}},
        {TextAlign::ttaTop, {20, 65 - 32 - 2}, {16, 31 - 13 - 2}},
        {TextAlign::ttaTopLeft, {20, 31}, {2, 16}},
        {TextAlign::ttaTopRight, {20, 31}, {31, 16}},
        {TextAlign::ttaLeft, {73 - 32 - 2, 16}, {2, 65 / 2 - 13 / 2}},
        {TextAlign::ttaRight, {2, 16}, {31, 26}},
        {TextAlign::ttaCenter, {20, 16}, {16, 26}},
    };
    for (const Case& c : cases) {
        const QRect glyph = glyphRect(button, image, c.align, 2);
        EXPECT_EQ(glyph.topLeft(), c.glyph) << int(c.align);
        EXPECT_EQ(captionOrigin(button, text, glyph, c.align, 2), c.caption) << int(c.align);
    }
}

TEST(ButtonRules, ImageChosenByStateAndCount)
{
    // One image always gives index 0. With two images, a disabled button shows index 1. With
    // three, pressed shows 2 and disabled shows 1. With four, pressed shows 2 and an idle enabled
    // button shows 0.
    struct Case { int count; bool enabled; bool pressed; int expected; };
    const Case cases[] = {
        {1, false, true, 0}, {2, false, false, 1}, {2, true, true, 0}, {3, true, true, 2},
        {3, false, true, 1}, {4, true, true, 2},  {4, true, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imageIndex(c.count, c.enabled, c.pressed), c.expected) << c.count << c.enabled << c.pressed;
}

// The weights are out of a hundred and sum to 100, so white stays at 255, and products are
// truncated: 11 × 255 / 100 = 28.05 becomes 28. greyImage writes the level into all three
// channels.
TEST(ButtonRules, GreyLevelWeighsRedElevenAndBlueThirty)
{
    EXPECT_EQ(greyLevel(qRgb(255, 0, 0)), 28);  // 11 x 255 / 100
    EXPECT_EQ(greyLevel(qRgb(0, 255, 0)), 150); // 59 x 255 / 100
    EXPECT_EQ(greyLevel(qRgb(0, 0, 255)), 76);  // 30 x 255 / 100
    EXPECT_EQ(greyLevel(qRgb(255, 255, 255)), 255);
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    const QImage grey = greyImage(image);
    EXPECT_EQ(grey.pixel(0, 0), qRgb(28, 28, 28));
    EXPECT_EQ(grey.pixel(1, 0), qRgb(76, 76, 76));
}

TEST(ButtonRules, DisabledImageEmbossesTheInk)
{
    // The top-left colour and white both count as background and become the face colour. Ink
    // becomes the shadow colour, and the pixel one right and one down of ink becomes the light
    // colour.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(qRgb(0, 128, 0));           // the top-left colour is background
    image.setPixel(1, 1, qRgb(255, 0, 0)); // ink
    image.setPixel(2, 2, qRgb(255, 255, 255)); // white is background too
    const QColor face(192, 192, 192), light(255, 255, 255), shadow(128, 128, 128);
    const QImage disabled = disabledImage(image, face, light, shadow);
    EXPECT_EQ(QColor(disabled.pixel(1, 1)), shadow);
    EXPECT_EQ(QColor(disabled.pixel(2, 2)), light); // the highlight, one pixel right and down
    EXPECT_EQ(QColor(disabled.pixel(0, 0)), face);
    EXPECT_EQ(QColor(disabled.pixel(3, 3)), face);
}

TEST(ButtonRules, ADraggedButtonStaysOnePixelInsideItsParent)
{
    const QSize parent(400, 300);
    const QRect button(100, 100, 73, 65);
    // The button is 73 wide at x 100. A move of 226 puts the right edge at 399, which is inside,
    // while 227 would reach 400 and is refused. Vertically, 100 + 134 + 65 = 299 passes, and one
    // more is refused. On the left, x 0 is allowed and −1 is refused.
    EXPECT_EQ(movedButton(button, {226, 0}, parent), QPoint(326, 100)); // 326 + 73 = 399 < 400
    EXPECT_EQ(movedButton(button, {227, 0}, parent), std::nullopt);     // would touch the right edge
    EXPECT_EQ(movedButton(button, {0, 134}, parent), QPoint(100, 234));
    EXPECT_EQ(movedButton(button, {0, 135}, parent), std::nullopt);
    EXPECT_EQ(movedButton(button, {-100, -100}, parent), QPoint(0, 0));
    EXPECT_EQ(movedButton(button, {-101, 0}, parent), std::nullopt);
}

TEST(ButtonRules, WallpaperTilesStartInsideTheBevel)
{
    // A 350-pixel-wide wallpaper with a one-pixel bevel: columns at 1, 101, 201 and 301.
    const std::vector<QPoint> origins = tileOrigins(QRect(1, 1, 348, 98), QSize(100, 100));
    std::vector<int> columns;
    for (const QPoint& p : origins)
        columns.push_back(p.x());
    EXPECT_EQ(columns, (std::vector<int>{1, 101, 201, 301}));
    EXPECT_EQ(origins.front().y(), 1);
    // A tile of zero width gives no origins instead of stepping forever.
    EXPECT_TRUE(tileOrigins(QRect(0, 0, 100, 100), QSize(0, 10)).empty());
}

} // namespace
} // namespace tamdesk::launcher::desktop
