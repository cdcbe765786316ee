#pragma once
// Date and Time: the calendar date and time-of-day values of Date and Time fields, with the ISO
// text forms they are stored in ("2026-03-31", "14:05:09.250"), which sort like the values.
#include <compare>
#include <string>
#include <string_view>

class QDate;

namespace tamdesk::db {

class Date {
public:
    constexpr Date() = default; // 0001-01-01
    // A valid Gregorian date, years 1 to 9999; ValueOutOfRange otherwise.
    Date(int year, int month, int day);
    static Date fromIsoText(std::string_view text); // "YYYY-MM-DD"; ValueOutOfRange otherwise
    std::string toIsoText() const;
    static Date fromQDate(const QDate& date); // ValueOutOfRange for a null or out-of-range QDate
    QDate toQDate() const;

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }

    friend constexpr auto operator<=>(const Date&, const Date&) = default;

private:
    int year_ = 1;
    int month_ = 1;
    int day_ = 1;
};

class Time {
public:
    constexpr Time() = default; // midnight
    static Time fromMilliseconds(int msecsSinceMidnight); // 0 .. 86'399'999; ValueOutOfRange otherwise
    static Time fromIsoText(std::string_view text);       // "HH:MM[:SS[.mmm]]"
    std::string toIsoText() const;                        // "HH:MM:SS.mmm"
    int msecsSinceMidnight() const { return msecs_; }

    friend constexpr auto operator<=>(const Time&, const Time&) = default;

private:
    int msecs_ = 0;
};

} // namespace tamdesk::db
