#pragma once
// The formats and names that dates, times and amounts are shown with: one set per language, and
// the set in force, which the language manager copies from the current language at a switch and
// the regional settings adjust.
#include <QString>
#include <array>

namespace tamdesk::l10n {

struct FormatSettings {
    QString currencyString;
    int currencyDecimals = 2;
    int currencyFormat = 0;    // placement of the symbol for a positive amount: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int negCurrFormat = 0;     // 0 "($1)" ... 4 "(1$)" ... 15 "(1 $)"
    QChar decimalSeparator = u'.';
    QChar thousandSeparator = u',';
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QString shortDateFormat;   // letters D, M, Y and separators, e.g. "DD/MM/YYYY"
    QString longDateFormat;
    QString shortTimeFormat;
    QString longTimeFormat;
    QString timeAMString;
    QString timePMString;
    std::array<QString, 7> longDayNames;    // Sunday first
    std::array<QString, 7> shortDayNames;
    std::array<QString, 12> longMonthNames; // January first
    std::array<QString, 12> shortMonthNames;
};

} // namespace tamdesk::l10n
