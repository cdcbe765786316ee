/*
 * Spaces out the retries of a locked operation with growing, jittered pauses and asks the user
 * once askAfterMs has passed. retryWhileLocked drives it, and ScriptedLockWait replays answers on
 * a clock that only pauses move.
 */
#include "kit/core/LockWait.h"

#include "core/Error.h"
#include "ui/SilentAbort.h"

#include <algorithm>

namespace tamdesk::kitcore {

LockWait::LockWait(LockWaitTiming timing) : timing_(timing), jitter_(std::random_device{}()) {}

void LockWait::start()
{
    askAt_ = nowMs() + timing_.askAfterMs;
    pauseMs_ = timing_.firstPauseMs;
}

void LockWait::afterConflict()
{
    if (nowMs() >= askAt_) {
        if (!keepWaiting())
            throw ui::SilentAbort();
        // A yes restarts both the countdown to the next question and the pause from firstPauseMs.
        start();
    }
    // With the default timing the pauses are 5 plus 0 to 2, then 10 plus 0 to 5, then 20 plus 0 to
    // 10, doubling until capped at 200 plus 0 to 100.
    pause(pauseMs_ + static_cast<int>(jitter_() % static_cast<unsigned>(pauseMs_ / 2 + 1)));
    pauseMs_ = std::min(pauseMs_ * 2, timing_.longestPauseMs);
}

void retryWhileLocked(LockWait& wait, const std::function<void()>& operation)
{
    wait.start();
    for (;;) {
        try {
            operation();
            return;
        } catch (const db::EDBEngineError& e) {
            if (!e.isRetryable())
                throw;
        }
        wait.afterConflict();
    }
}

ScriptedLockWait::ScriptedLockWait(std::vector<bool> answers, LockWaitTiming timing)
    : LockWait(timing), answers_(answers.begin(), answers.end())
{
}

void ScriptedLockWait::pause(int milliseconds)
{
    pauses_.push_back(milliseconds);
    clockMs_ += milliseconds;
}

bool ScriptedLockWait::keepWaiting()
{
    ++questions_;
    if (answers_.empty())
        return false;
    const bool answer = answers_.front();
    answers_.pop_front();
    return answer;
}

} // namespace tamdesk::kitcore
