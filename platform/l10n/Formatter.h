#pragma once
// Formats dates, times and amounts with the system's own format strings, in the names and
// separators of a set of formats (by default the set in force):
//   dates and times: d dd ddd dddd ddddd dddddd, m mm mmm mmmm, yy yyyy, h hh, n nn, s ss, z zzz,
//     am/pm a/p ampm, t tt c, "/" and ":" as the separators, '...' and "..." quoted literals
//     (letters in either case; m right after h or hh means minutes);
//   numbers: up to three sections "positive;negative;zero" of 0 # . , and literal characters
//     ("$#,##0.00;($#,##0.00)"); the value is rounded half away from zero to the mask's decimals.
// Money is formatted from its exact decimal value, never through a double.
#include "l10n/FormatSettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace tamdesk::db {
class Money;
}

namespace tamdesk::l10n {

class Formatter {
public:
    Formatter(); // the formats in force
    explicit Formatter(FormatSettings formats);

    const FormatSettings& formats() const { return formats_; }

    QString formatDateTime(const QString& format, const QDateTime& value) const;
    QString formatDate(const QString& format, QDate value) const;
    QString formatTime(const QString& format, QTime value) const;
    // The date in the short date format ("DD/MM/YYYY" gives 05/01/2004).
    QString shortDate(QDate value) const;
    // Reads a date typed in the short date format's order of day, month and year; the separators
    // may be any non-digits. A two-digit year is taken in 1950..2049. Nothing for an invalid date.
    std::optional<QDate> parseDate(const QString& text) const;

    // An empty mask gives the shortest exact form with the decimal separator.
    QString formatFloat(const QString& mask, double value) const;
    QString formatMoney(const QString& mask, const tamdesk::db::Money& value) const;

    // The amount with the currency symbol, its placement and negative format, grouped thousands
    // and the currency decimals.
    QString formatCurrency(const tamdesk::db::Money& value) const;
    QString formatCurrency(double value) const;

private:
    FormatSettings formats_;
};

} // namespace tamdesk::l10n
