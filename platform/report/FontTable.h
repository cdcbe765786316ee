#pragma once
// The one table that maps the font families reports name to the metric-compatible Liberation fonts,
// and builds the QFont that measures and draws a FontSpec. Fonts are loaded from the installed
// Liberation files, so text positions and line breaks are the same on every machine.
#include "report/FontSpec.h"

#include <QFont>

class QPaintDevice;

namespace tamdesk::report {

class FontTable {
public:
    // The Liberation family that stands for a designed family (unknown families: Liberation Sans).
    static QString mappedFamily(const QString& designedFamily);
    // The font that draws the spec on a painter whose world transform maps design units to a
    // device of the given resolution (its size compensates for that transform).
    static QFont deviceFont(const FontSpec& spec, int deviceDpi);
    // The font in design units (measured on a 96-per-inch device).
    static QFont designFont(const FontSpec& spec) { return deviceFont(spec, 96); }
    // A device of 96 dots per inch on which text is measured and laid out.
    static QPaintDevice* measureDevice();
};

} // namespace tamdesk::report
