#pragma once
// Measures text in design units on a 96-per-inch device and breaks it into lines, with the fonts
// of the font table; results are the same on every machine. Keeps one font per spec in use.
#include "report/FontSpec.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

#include <memory>
#include <vector>

namespace tamdesk::report {

class TextMeasure {
public:
    struct Metrics {
        FontSpec spec;
        QFont font;
        QFontMetricsF metrics;
    };

    const Metrics& metrics(const FontSpec& spec);
    double width(const FontSpec& spec, const QString& text);
    // The lines of text wrapped at width (breaking at spaces, or inside a word too long to fit);
    // explicit line breaks are kept.
    QStringList wrap(const FontSpec& spec, const QString& text, double width);

private:
    std::vector<std::unique_ptr<Metrics>> cache_;
    Metrics* last_ = nullptr;
};

} // namespace tamdesk::report
