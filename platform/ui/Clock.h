#pragma once
// The suite's clock: the system time, or a time a test has set (which then moves only when the
// test advances it). Waits measured by it can be run quickly in tests.
#include <QDateTime>

namespace tamdesk::ui {

class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    static void set(const QDateTime& fixed);
    static void advance(qint64 milliseconds);
    static void release(); // back to the system time
    static bool isSet();
};

} // namespace tamdesk::ui
