/*
 * Checks that Date and Time read back unchanged from their ISO text, from QDate and from
 * milliseconds, and that each malformed or impossible value raises EDBEngineError with
 * ValueOutOfRange. The dates tested run from 0001-01-01 to 9999-12-31, and the times from midnight
 * to 23:59:59.999.
 */
#include "core/DateTime.h"
#include "core/Error.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace tamdesk::db;

namespace {

// Passes only when f throws EDBEngineError carrying ValueOutOfRange. A normal return is recorded
// as a failure naming what, and any other exception is not caught here, so gtest reports it
// instead.
template <typename F>
void expectOutOfRange(F&& f, const std::string& what)
{
    try {
        f();
        ADD_FAILURE() << "accepted: " << what;
    } catch (const EDBEngineError& e) {
        EXPECT_TRUE(e.is(ErrorCode::ValueOutOfRange)) << e.what();
    }
}

} // namespace

TEST(Date, IsoTextAndQDateReadBack)
{
    // 2024-02-29 is a leap day, and 0001-01-01 and 9999-12-31 are the two ends of the range. Each
    // must give back the same text and survive a trip through QDate.
    for (const char* iso : {"2024-02-29", "0001-01-01", "9999-12-31", "2026-12-12"}) {
        const Date date = Date::fromIsoText(iso);
        EXPECT_EQ(date.toIsoText(), iso);
        EXPECT_EQ(Date::fromQDate(date.toQDate()), date);
    }
    EXPECT_EQ(Date::fromIsoText("2026-03-01").toQDate(), QDate(2026, 3, 1));
    EXPECT_LT(Date(2025, 12, 31), Date(2026, 1, 1));
    // The text has a fixed width, so comparing it orders dates as comparing Date does.
    EXPECT_LT(Date::fromIsoText("2025-12-31").toIsoText(), Date::fromIsoText("2026-01-01").toIsoText());
}

TEST(Date, RefusesMalformedOrImpossibleDates)
{
    // 2026 and 1900 are not leap years (1900 is a century not divisible by 400), and April has 30
    // days. Year 0000, unpadded fields, other separators, a trailing space and a sign on the year
    // are all refused.
    for (const char* text : {"2026-02-29", "1900-02-29", "2024-13-01", "2024-04-31", "0000-01-01", "2024-1-01",
                             "2024/01/01", "", "20240101", "2024-01-01 ", "2024-01-0x", "-024-01-01", "+024-01-01"})
        expectOutOfRange([&] { Date::fromIsoText(text); }, text);
    expectOutOfRange([] { Date::fromQDate(QDate()); }, "null QDate");
    expectOutOfRange([] { Date::fromQDate(QDate(10000, 1, 1)); }, "year 10000");
}

TEST(Time, IsoTextReadsBack)
{
    struct Case {
        const char* text;
        int msecs;
        const char* canonical;
    };
    // Seconds and milliseconds may be left out when reading but are always written. For example
    // 08:05:03 is 8 × 3,600,000 + 5 × 60,000 + 3,000 = 29,103,000 ms and prints with .000.
    for (const auto& c : {Case{"23:59:59.999", 86'399'999, "23:59:59.999"}, Case{"08:05:03", 29'103'000, "08:05:03.000"},
                          Case{"00:00", 0, "00:00:00.000"}, Case{"00:00:01.250", 1'250, "00:00:01.250"}}) {
        const Time time = Time::fromIsoText(c.text);
        EXPECT_EQ(time.msecsSinceMidnight(), c.msecs) << c.text;
        EXPECT_EQ(time.toIsoText(), c.canonical);
    }
}

TEST(Time, RefusesMalformedOrImpossibleTimes)
{
    // 24:00:00 is refused, so a time stays below 86,400,000 ms. After a dot the milliseconds must
    // be exactly three digits.
    for (const char* text : {"24:00:00", "12:60:00", "12:00:60", "12:00:00.5", "12:0", "", "1:00:00", "12:00:00.1234",
                             "12-00-00", "12:00:00.", "-1:00:00"})
        expectOutOfRange([&] { Time::fromIsoText(text); }, text);
    expectOutOfRange([] { Time::fromMilliseconds(86'400'000); }, "a whole day");
    expectOutOfRange([] { Time::fromMilliseconds(-1); }, "negative");
}
