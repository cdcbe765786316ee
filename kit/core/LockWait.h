#pragma once
// LockWait: how an operation waits for a record locked by another workstation (or a busy
// database). Attempts are spaced out, a few milliseconds at first, growing to about 200 ms, with
// some randomness so that two waiting workstations do not retry in step; after a few seconds of
// waiting by the kit's clock the user is asked whether to keep waiting. Abandoning stops the
// operation with the silent abort (ui::SilentAbort). Where the pauses and the question come from
// is up to the implementation: the widget kit asks with a dialog, tests answer from a script.
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <vector>

namespace tamdesk::kitcore {

struct LockWaitTiming {
    int firstPauseMs = 5;
    int longestPauseMs = 200;
    int askAfterMs = 3000;
};

class LockWait {
public:
    explicit LockWait(LockWaitTiming timing = {});
    virtual ~LockWait() = default;
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;

    // Before the first attempt of an operation: the question comes `askAfterMs` from now.
    void start();
    // After an attempt met a lock: asks when it is time, then pauses. Throws ui::SilentAbort when
    // the user abandons.
    void afterConflict();

protected:
    virtual std::int64_t nowMs() = 0;         // the kit's clock
    virtual void pause(int milliseconds) = 0; // waits without taking the user's input
    virtual bool keepWaiting() = 0;           // asks the user

private:
    LockWaitTiming timing_;
    std::minstd_rand jitter_;
    std::int64_t askAt_ = 0;
    int pauseMs_ = 0;
};

// Runs `operation` until it no longer meets a record locked by another owner (10241) or a busy
// database, waiting as `wait` says between attempts. Any other failure propagates at once.
void retryWhileLocked(LockWait& wait, const std::function<void()>& operation);

// For tests: answers given in advance (when they run out, the wait is abandoned) and pauses that
// only count; its clock moves by the pauses alone.
class ScriptedLockWait : public LockWait {
public:
    explicit ScriptedLockWait(std::vector<bool> answers = {}, LockWaitTiming timing = {});

    const std::vector<int>& pauses() const { return pauses_; }
    int questionsAsked() const { return questions_; }

protected:
    std::int64_t nowMs() override { return clockMs_; }
    void pause(int milliseconds) override;
    bool keepWaiting() override;

private:
    std::deque<bool> answers_;
    std::vector<int> pauses_;
    int questions_ = 0;
    std::int64_t clockMs_ = 0;
};

} // namespace tamdesk::kitcore
