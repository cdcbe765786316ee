#pragma once
// Measures text in design units and breaks it into lines, with the fonts of the font table; the
// results are the same on every machine. Keeps one font per spec in use, and the lines it shaped
// last (see ShapedLineCache).
#include "report/FontSpec.h"
#include "report/ShapedLineCache.h"
#include "report/ShapedText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

#include <memory>
#include <vector>

namespace tamdesk::report {

class TextMeasure {
public:
    struct Line {
        double width = 0;                          // design units
        std::shared_ptr<const ShapedText> shaped;  // null for text measured as a whole string (see LineShaper)
    };
    // A line of text measured, and shaped when it can be.
    Line line(const FontSpec& spec, const QString& text);
    double width(const FontSpec& spec, const QString& text) { return line(spec, text).width; }
    double ascent(const FontSpec& spec);
    double lineSpacing(const FontSpec& spec);
    // The lines of text wrapped at width (breaking at spaces, or inside a word too long to fit);
    // explicit line breaks are kept.
    QStringList wrap(const FontSpec& spec, const QString& text, double width);

private:
    struct Metrics {
        FontSpec spec;
        QFont font;
        QFontMetricsF metrics;
        double ascent; // measuring-device pixels, asked of the font once
        LineShaper shaper;
        ShapedLineCache lines;
    };
    Metrics& metrics(const FontSpec& spec);
    std::shared_ptr<const ShapedText> shaped(Metrics& m, const QString& text);
    // Appends the lines of one paragraph (text without line breaks) wrapped at `limit` device pixels.
    void wrapParagraph(Metrics& m, const QString& paragraph, double limit, QStringList& lines);
    // Measuring-device pixels.
    static double deviceWidth(const Metrics& m, const QString& text, const ShapedText* shaped);

    std::vector<std::unique_ptr<Metrics>> cache_;
    Metrics* last_ = nullptr;
};

} // namespace tamdesk::report
