/*
 * Process-wide clock state: one optional fixed time behind one mutex, so a test on any thread can
 * set, advance or release it while other code calls now().
 */
#include "ui/Clock.h"

#include <mutex>
#include <optional>

namespace tamdesk::ui {

namespace {
std::mutex mutex;
std::optional<QDateTime> fixedTime;
} // namespace

QDateTime Clock::now()
{
    std::lock_guard lock(mutex);
    return fixedTime ? *fixedTime : QDateTime::currentDateTime();
}

void Clock::set(const QDateTime& fixed)
{
    std::lock_guard lock(mutex);
    fixedTime = fixed;
}

void Clock::advance(qint64 milliseconds)
{
    std::lock_guard lock(mutex);
    // Advancing does nothing while the clock follows the system time.
    if (fixedTime)
        fixedTime = fixedTime->addMSecs(milliseconds);
}

void Clock::release()
{
    std::lock_guard lock(mutex);
    fixedTime.reset();
}

bool Clock::isSet()
{
    std::lock_guard lock(mutex);
    return fixedTime.has_value();
}

} // namespace tamdesk::ui
