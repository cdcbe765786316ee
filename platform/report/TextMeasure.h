#pragma once
// Measures text in design units and breaks it into lines, with the fonts of the font table; the
// results are the same on every machine. Keeps one font per spec in use.
#include "report/FontSpec.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

#include <memory>
#include <vector>

namespace tamdesk::report {

class TextMeasure {
public:
    double width(const FontSpec& spec, const QString& text);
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
    };
    const Metrics& metrics(const FontSpec& spec);

    std::vector<std::unique_ptr<Metrics>> cache_;
    Metrics* last_ = nullptr;
};

} // namespace tamdesk::report
