#pragma once
// What a spreadsheet cell holds for a text of the report, read with the regional settings: an
// amount or a number becomes a number with a display format that shows it as printed (currency
// symbol, grouping, decimals, negatives in parentheses), a date in the short date format becomes a
// date, and everything else stays text. Codes with leading zeros stay text, and so does a text
// starting with "=": a cell is never a formula.
#include "l10n/FormatSettings.h"

#include <QDate>
#include <QRegularExpression>
#include <QString>

#include <optional>

namespace tamdesk::exporting {

struct CellValue {
    enum class Kind { Empty, Text, Number, Date };
    Kind kind = Kind::Empty;
    QString text;   // Text
    double number = 0;
    QDate date;
    QString format; // Number and Date: the display format, in the spreadsheet's own notation

    friend bool operator==(const CellValue&, const CellValue&) = default;
};

// Reads texts with one set of formats (the date pattern is made once, for speed on long exports).
class CellReader {
public:
    explicit CellReader(l10n::FormatSettings formats);
    CellValue read(const QString& text) const;

private:
    std::optional<CellValue> readNumber(const QString& text) const;
    std::optional<CellValue> readDate(const QString& text) const;

    l10n::FormatSettings formats_;
    QRegularExpression datePattern_; // no pattern when the short date format names days or months
    QString dateFormat_;             // the short date format in the spreadsheet's notation
};

} // namespace tamdesk::exporting
