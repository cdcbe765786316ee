#pragma once
// The geometry and image rules of the desktop's transparent buttons and tiled wallpaper, free of
// widgets so that they are tested with tables of cases: how many images a glyph holds, where the
// glyph and the caption go, which image is drawn, the grey and disabled images, how far a button
// may be dragged, and where the wallpaper's tiles start.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace tamdesk::launcher::desktop {

enum class FrameStyle { fsRegular, fsIndent, fsExplorer, fsNone, fsLight, fsDark, fsMono };
enum class TextAlign { ttaTopLeft, ttaTop, ttaTopRight, ttaRight, ttaBottomRight, ttaBottom, ttaBottomLeft, ttaLeft, ttaCenter };

// A glyph whose width is a multiple of its height holds width / height images, or one image when
// that is more than four; any other glyph keeps `previous`.
int numGlyphsFor(QSize glyph, int previous);

// The rectangle of one image of the glyph inside a button of `button` size.
QRect glyphRect(QSize button, QSize image, TextAlign align, int spacing);

// The top-left corner of a caption of `text` size, placed by `align` around `glyph`.
QPoint captionOrigin(QSize button, QSize text, QRect glyph, TextAlign align, int spacing);

// Which of the glyph's images is drawn: 0, or 1 when disabled (two or more images), or 2 when
// pressed (three or four images); a fourth image is never drawn.
int imageIndex(int numGlyphs, bool enabled, bool pressed);

// The grey level of one pixel: (11 red + 59 green + 30 blue) / 100.
int greyLevel(QRgb pixel);
QImage greyImage(const QImage& image);
// Embossed look of a disabled image: white pixels and those of the top-left colour are background;
// every other pixel is drawn in `highlight` one pixel right and down, then in `shadow` in place, on
// a `face` background.
QImage disabledImage(const QImage& image, QColor face, QColor highlight, QColor shadow);

// Where a button dragged by `delta` lands, or nothing when it would leave its parent: it keeps one
// pixel clear of the parent's right and bottom edges.
std::optional<QPoint> movedButton(QRect button, QPoint delta, QSize parent);

// The top-left corners of the wallpaper's tiles: from the inner rectangle's corner, one tile more
// than fits whole in each direction (the clip cuts the last ones).
std::vector<QPoint> tileOrigins(QRect inner, QSize picture);

} // namespace tamdesk::launcher::desktop
