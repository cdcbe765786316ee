/*
 * Checks and converts stored dates and times of day: text is read by fixed position, digit by
 * digit, every Date passes the constructor's range check, and each failure raises EDBEngineError
 * with ValueOutOfRange through refuse. A Time is one count of milliseconds since midnight, which
 * fromIsoText sums and toIsoText splits back.
 */
#include "core/DateTime.h"

#include "core/Error.h"

#include <QDate>

#include <cstdio>

namespace tamdesk::db {

namespace {

bool isLeap(int year)
{
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must already be 1 to 12, or days is indexed outside its bounds.
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

// Reads exactly `width` digits at `pos`; -1 when they are not all digits.
int digits(std::string_view text, size_t pos, size_t width)
{
    // A field that runs past the end counts as not digits, so short text is refused rather than
    // read out of range; no sign is accepted.
    if (pos + width > text.size())
        return -1;
    // Digit by digit: every date and time a row holds is read through here.
    int value = 0;
    for (size_t at = pos; at < pos + width; ++at) {
        const char c = text[at];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

[[noreturn]] void refuse(const char* what, std::string_view text)
{
    throw EDBEngineError(ErrorCode::ValueOutOfRange, std::string(what) + " \"" + std::string(text) + "\" is not valid.");
}

} // namespace

Date::Date(int year, int month, int day) : year_(year), month_(month), day_(day)
{
    // month is tested before daysInMonth is called, so the short-circuiting || keeps the table
    // index in range; 2023-02-29 fails here, 2024-02-29 passes.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        refuse("The date", std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day));
}

Date Date::fromIsoText(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        refuse("The date", text);
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    // Real digits never give -1, so any -1 means a non-digit; a well-formed but impossible date
    // such as 2026-02-30 gets past this and is refused by the constructor.
    if (year < 0 || month < 0 || day < 0)
        refuse("The date", text);
    return Date(year, month, day);
}

std::string Date::toIsoText() const
{
    // Written digit by digit: every stored date goes through here, and a date always has four
    // digits of year.
    std::string text = "0000-00-00";
    const auto put = [&text](size_t end, int value) {
        // Fills from the right and stops once value reaches zero, so the template's zeros stay in
        // front: year 33 becomes "0033".
        for (size_t at = end; value > 0; value /= 10)
            text[--at] = char('0' + value % 10);
    };
    put(4, year_);
    put(7, month_);
    put(10, day_);
    return text;
}

Date Date::fromQDate(const QDate& date)
{
    if (!date.isValid())
        refuse("The date", "(none)");
    return Date(date.year(), date.month(), date.day());
}

QDate Date::toQDate() const
{
    return QDate(year_, month_, day_);
}

Time Time::fromMilliseconds(int msecs)
{
    if (msecs < 0 || msecs >= 86'400'000)
        refuse("The time", std::to_string(msecs) + " ms");
    Time time;
    time.msecs_ = msecs;
    return time;
}

Time Time::fromIsoText(std::string_view text)
{
    const int hours = digits(text, 0, 2), minutes = text.size() >= 5 && text[2] == ':' ? digits(text, 3, 2) : -1;
    int seconds = 0, millis = 0;
    if (text.size() > 5)
        seconds = text[5] == ':' ? digits(text, 6, 2) : -1;
    // "14:05" leaves seconds and milliseconds at zero; text of 9 to 11 characters, or more than
    // 12, sets millis to -1 and is refused.
    if (text.size() > 8)
        millis = text[8] == '.' && text.size() == 12 ? digits(text, 9, 3) : -1;
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 || millis < 0)
        refuse("The time", text);
    return fromMilliseconds(((hours * 60 + minutes) * 60 + seconds) * 1000 + millis);
}

std::string Time::toIsoText() const
{
    char text[32];
    // 50'709'250 ms gives "14:05:09.250".
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", msecs_ / 3'600'000, msecs_ / 60'000 % 60,
                  msecs_ / 1000 % 60, msecs_ % 1000);
    return text;
}

} // namespace tamdesk::db
