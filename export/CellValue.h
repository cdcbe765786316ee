#pragma once
// What a spreadsheet cell holds for a text of the report, read with the regional settings: an
// amount or a number becomes a number with a display format that shows it as printed (currency
// symbol, grouping, decimals, negatives in parentheses), a date in the short date format becomes a
// date, and everything else stays text. Codes with leading zeros stay text, and so does a text
// starting with "=": a cell is never a formula.
#include "l10n/FormatSettings.h"

#include <QDate>
#include <QString>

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

CellValue readCell(const QString& text, const l10n::FormatSettings& formats);

} // namespace tamdesk::exporting
