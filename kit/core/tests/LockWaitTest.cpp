// The lock-wait policy and the retry loop, with scripted answers and counted pauses.
#include "kit/core/LockWait.h"

#include "core/Error.h"
#include "ui/SilentAbort.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tamdesk::kitcore {
namespace {

using db::ErrorCode;

// An operation that fails with the given codes, one per attempt, then succeeds.
struct FailingOperation {
    // Failure codes are thrown one per call, in order, before the calls start to succeed.
    std::vector<ErrorCode> failures;
    int attempts = 0;
    void operator()()
    {
        // attempts counts every call, the successful one included: with two failures, the third
        // call succeeds and attempts ends at 3.
        if (attempts++ < int(failures.size()))
            throw db::EDBEngineError(failures[size_t(attempts - 1)], "refused");
    }
};

TEST(RetryWhileLocked, RetriesLocksAndBusyOnlyAndPausesBetweenAttempts)
{
    // Only RecordLocked and DatabaseBusy are retried; any other code is rethrown at once. For
    // "locked, then another failure": attempt 1 is locked, one pause, attempt 2 raises
    // TableNotFound, so attempts is 2.
    const struct {
        const char* name;
        std::vector<ErrorCode> failures;
        int attempts;
        std::optional<ErrorCode> raised;
    } cases[] = {
        {"free at once", {}, 1, {}},
        {"locked twice", {ErrorCode::RecordLocked, ErrorCode::RecordLocked}, 3, {}},
        {"busy once", {ErrorCode::DatabaseBusy}, 2, {}},
        {"key violation is not waited for", {ErrorCode::KeyViolation}, 1, ErrorCode::KeyViolation},
        {"lock inside a transaction is not waited for", {ErrorCode::LockInsideTransaction}, 1,
         ErrorCode::LockInsideTransaction},
        {"locked, then another failure", {ErrorCode::RecordLocked, ErrorCode::TableNotFound}, 2, ErrorCode::TableNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedLockWait wait;
        FailingOperation operation{c.failures};
        try {
            retryWhileLocked(wait, std::ref(operation));
            EXPECT_FALSE(c.raised);
        } catch (const db::EDBEngineError& e) {
            ASSERT_TRUE(c.raised);
            EXPECT_EQ(e.errorCode(), int(*c.raised));
        }
        EXPECT_EQ(operation.attempts, c.attempts);
        // There is one pause fewer than attempts, since no pause comes before the first attempt or
        // after the last.
        EXPECT_EQ(int(wait.pauses().size()), c.attempts - 1);
        EXPECT_EQ(wait.questionsAsked(), 0);
    }
}

TEST(RetryWhileLocked, PausesGrowFromAFewMillisecondsToTheLongestWithSomeRandomness)
{
    // Three answers to keep going, so the questions asked every three seconds do not cut off the
    // 40 locked attempts.
    ScriptedLockWait wait({true, true, true});
    FailingOperation operation{std::vector(40, ErrorCode::RecordLocked)};
    retryWhileLocked(wait, std::ref(operation));
    const auto& pauses = wait.pauses();
    ASSERT_EQ(pauses.size(), 40u);
    EXPECT_GE(pauses[0], 5);
    EXPECT_LE(pauses[0], 8);
    int longest = 0;
    for (int pause : pauses)
        longest = std::max(longest, pause);
    EXPECT_GE(longest, 200);
    EXPECT_LE(longest, 300);
    bool varied = false;
    // At least one pair of neighbouring pauses from the tenth onward must differ.
    for (size_t i = 10; i + 1 < pauses.size(); ++i)
        varied = varied || pauses[i] != pauses[i + 1];
    EXPECT_TRUE(varied) << "every waiting workstation would retry in step";
}

TEST(RetryWhileLocked, AsksAfterThreeSecondsAndAbandoningIsTheSilentAbort)
{
    // The wait answers "keep going" keepGoing times, and the next question finds no answer and
    // abandons; with 2, three questions are asked and the total wait lies in [9000, 9900) ms.
    for (const int keepGoing : {0, 1, 2}) {
        SCOPED_TRACE(keepGoing);
        ScriptedLockWait wait(std::vector<bool>(size_t(keepGoing), true));
        FailingOperation operation{std::vector(1000, ErrorCode::RecordLocked)};
        EXPECT_THROW(retryWhileLocked(wait, std::ref(operation)), ui::SilentAbort);
        EXPECT_EQ(wait.questionsAsked(), keepGoing + 1);
        int waited = 0;
        for (int pause : wait.pauses())
            waited += pause;
        // Each question comes once three seconds of waiting have passed since the last one.
        EXPECT_GE(waited, 3000 * (keepGoing + 1));
        EXPECT_LT(waited, 3300 * (keepGoing + 1));
    }
}

} // namespace
} // namespace tamdesk::kitcore
