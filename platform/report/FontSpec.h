#pragma once
// The font of a report item as the report names it (family as designed, point size, style).
#include <QString>

namespace tamdesk::report {

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

} // namespace tamdesk::report
