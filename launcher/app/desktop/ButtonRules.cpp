/*
 * Pure geometry and image rules for the desktop's buttons and wallpaper, with no widget state.
 * Placement comes in two steps: glyphRect places the image first, then captionOrigin places the
 * text around that rectangle, while the image functions turn a QImage into its grey or embossed
 * disabled form.
 */
#include "ButtonRules.h"

namespace tamdesk::launcher::desktop {

int numGlyphsFor(QSize glyph, int previous)
{
    // The empty check keeps the modulo off a zero height; 64 x 16 gives 4, 96 x 16 gives 6 and so
    // 1, and 50 x 16 keeps previous.
    if (glyph.isEmpty() || glyph.width() % glyph.height() != 0)
        return previous;
    const int count = glyph.width() / glyph.height();
    return count > 4 ? 1 : count;
}

namespace {

bool captionAbove(TextAlign align)
{
    return align == TextAlign::ttaTopLeft || align == TextAlign::ttaTop || align == TextAlign::ttaTopRight;
}

bool captionBelow(TextAlign align)
{
    return align == TextAlign::ttaBottomRight || align == TextAlign::ttaBottom || align == TextAlign::ttaBottomLeft;
}

} // namespace

QRect glyphRect(QSize button, QSize image, TextAlign align, int spacing)
{
    int top = (button.height() - image.height()) / 2;
    // The glyph goes to the side opposite the caption, spacing from the edge; a centred caption
    // leaves it centred.
    if (captionBelow(align))
        top = spacing;
    else if (captionAbove(align))
        top = button.height() - image.height() - spacing;
    int left = (button.width() - image.width()) / 2;
    if (align == TextAlign::ttaLeft)
        left = button.width() - image.width() - spacing;
    else if (align == TextAlign::ttaRight)
        left = spacing;
    return QRect(QPoint(left, top), image);
}

QPoint captionOrigin(QSize button, QSize text, QRect glyph, TextAlign align, int spacing)
{
    const int w = button.width();
    const int h = button.height();
    // Each half is rounded down on its own, so a 101-wide button and 20-wide text start at 50 - 10
    // = 40.
    const int centredX = w / 2 - text.width() / 2;
    const int rightX = w - text.width() - spacing;
    const int middleY = h / 2 - text.height() / 2;
    const int aboveY = glyph.top() - text.height() - spacing;
    const int belowY = glyph.top() + glyph.height() + spacing;
    switch (align) {
    case TextAlign::ttaTopLeft: return {spacing, aboveY};
    case TextAlign::ttaTop: return {centredX, aboveY};
    case TextAlign::ttaTopRight: return {rightX, aboveY};
    case TextAlign::ttaRight: return {rightX, middleY};
    case TextAlign::ttaBottomRight: return {rightX, belowY};
    case TextAlign::ttaBottom: return {centredX, belowY};
    case TextAlign::ttaBottomLeft: return {spacing, belowY};
    case TextAlign::ttaLeft: return {spacing, middleY};
    case TextAlign::ttaCenter: break;
    }
    return {centredX, middleY};
}

int imageIndex(int numGlyphs, bool enabled, bool pressed)
{
    // Disabled wins over pressed: a disabled, pressed button with three images draws image 1.
    if (numGlyphs >= 2 && !enabled)
        return 1;
    if (numGlyphs >= 3 && pressed)
        return 2;
    return 0;
}

int greyLevel(QRgb pixel)
{
    // Integer division rounds down; white gives 25500 / 100 = 255.
    return (11 * qRed(pixel) + 59 * qGreen(pixel) + 30 * qBlue(pixel)) / 100;
}

QImage greyImage(const QImage& image)
{
    QImage grey = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int level = greyLevel(line[x]);
            line[x] = qRgb(level, level, level);
        }
    }
    return grey;
}

QImage disabledImage(const QImage& image, QColor face, QColor highlight, QColor shadow)
{
    QImage result(image.size(), QImage::Format_RGB32);
    result.fill(face);
    if (image.isNull())
        return result;
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    // The top-left pixel's colour, alpha masked off, is taken as the background.
    const QRgb background = source.pixel(0, 0) & RGB_MASK;
    const auto isInk = [&](int x, int y) {
        const QRgb pixel = source.pixel(x, y) & RGB_MASK;
        return pixel != background && pixel != (qRgb(255, 255, 255) & RGB_MASK);
    };
    // The highlight pass runs first so the shadow pass overwrites it where ink meets ink; a
    // shifted pixel past the right or bottom edge is dropped.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (isInk(x, y) && x + 1 < result.width() && y + 1 < result.height())
                result.setPixel(x + 1, y + 1, highlight.rgb());
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (isInk(x, y))
                result.setPixel(x, y, shadow.rgb());
    return result;
}

std::optional<QPoint> movedButton(QRect button, QPoint delta, QSize parent)
{
    const QPoint to = button.topLeft() + delta;
    // The right and bottom tests are strict: a 50-wide button in a 100-wide parent may land at x
    // 49, not 50.
    if (to.x() >= 0 && to.y() >= 0 && to.x() + button.width() < parent.width() && to.y() + button.height() < parent.height())
        return to;
    return std::nullopt;
}

std::vector<QPoint> tileOrigins(QRect inner, QSize picture)
{
    std::vector<QPoint> origins;
    if (picture.width() <= 0 || picture.height() <= 0 || inner.width() < 0 || inner.height() < 0)
        return origins;
    const int columns = inner.width() / picture.width();
    const int rows = inner.height() / picture.height();
    // The loops include columns and rows: 100 wide with 30-wide pictures gives columns 3 and tiles
    // at 0, 30, 60 and 90.
    for (int i = 0; i <= columns; ++i)
        for (int j = 0; j <= rows; ++j)
            origins.push_back({inner.left() + i * picture.width(), inner.top() + j * picture.height()});
    return origins;
}

} // namespace tamdesk::launcher::desktop
