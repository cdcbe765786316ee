#pragma once
// The one table that maps the font families reports name to the metric-compatible Liberation fonts,
// and builds the QFont that measures or draws a FontSpec. Text is measured at 1200 dots per inch,
// where glyph sizes round to within a fraction of a percent, and drawn in device pixels, so text
// positions and line breaks are the same on every machine and a 10-point font is 10 points.
#include "report/FontSpec.h"

#include <QFont>

class QPaintDevice;

namespace tamdesk::report {

class FontTable {
public:
    // The Liberation family that stands for a designed family (unknown families: Liberation Sans).
    static QString mappedFamily(const QString& designedFamily);
    // The font for the spec with its point size multiplied by scale (1 on paper; the zoom on screen).
    static QFont font(const FontSpec& spec, double scale = 1.0);

    // The device text is measured on, and how many of its pixels make one design unit.
    static QPaintDevice* measureDevice();
    static constexpr double measureScale = 1200.0 / 96.0;
};

} // namespace tamdesk::report
