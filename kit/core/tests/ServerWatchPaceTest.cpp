// The pace of a module's server watch through a stop of the data server: a record lock held in edit
// is asked again within about two seconds of the server's return, whatever the length of the stop.
#include "kit/core/ServerWatchPace.h"

#include <gtest/gtest.h>

namespace tamdesk::kitcore {
namespace {

// When the first look after the server's return comes, with the server away from `stopMs` to
// `returnMs` (times from the module's start).
int firstLookBack(int stopMs, int returnMs, bool holdsRecords)
{
    ServerWatchPace pace;
    for (int now = pace.intervalMs();; now += pace.intervalMs()) {
        const bool away = now >= stopMs && now < returnMs;
        if (!away && now >= returnMs)
            return now;
        pace.after(!away, holdsRecords);
    }
}

TEST(ServerWatchPace, ARecordHeldInEditIsAskedAgainWithinTwoSecondsOfTheServersReturn)
{
    struct Case {
        int stopMs;
        int returnMs;
        bool holdsRecords;
        int latestMs; // the latest the first look after the return may come
    };
    const Case cases[] = {
        {5'000, 65'000, true, 67'000},  // a minute's stop, as a restart after an upgrade
        {5'000, 8'000, true, 10'000},   // a quick restart
        {5'000, 605'000, true, 607'000}, // ten minutes
        // Without a record in edit nothing is free to others meanwhile: the looks are spaced out.
        {5'000, 65'000, false, 95'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.returnMs - c.stopMs) + " ms away, " + (c.holdsRecords ? "holding" : "not holding"));
        const int back = firstLookBack(c.stopMs, c.returnMs, c.holdsRecords);
        EXPECT_LE(back, c.latestMs);
    }
}

TEST(ServerWatchPace, FailedLooksAreSpacedOutAndALookThatMadeThemAllStartsAgainAtOneSecond)
{
    ServerWatchPace pace;
    for (const int expected : {2000, 4000, 8000, 16000, 30000, 30000}) {
        pace.after(false, false);
        EXPECT_EQ(pace.intervalMs(), expected);
    }
    pace.after(false, true);
    EXPECT_EQ(pace.intervalMs(), 2000) << "a record taken in edit while the server is away";
    pace.after(true, true);
    EXPECT_EQ(pace.intervalMs(), 1000);
}

// A key or click looks at once while the looks find every connection made, so that one the server
// ended since is made again before the key reads; after a failed look, each of which asks the
// server for a new session, at most once a second.
TEST(ServerWatchPace, TheUsersKeyOrClickLooksAtOnceUnlessALookFailedWithinTheSecond)
{
    const struct {
        bool lastLookMadeAll;
        std::int64_t msSinceLastLook;
        bool looks;
    } cases[] = {{true, 0, true}, {true, 999, true}, {false, 0, false}, {false, 999, false}, {false, 1000, true}};
    for (const auto& c : cases) {
        ServerWatchPace pace;
        pace.after(c.lastLookMadeAll, false);
        EXPECT_EQ(pace.looksAtUserAction(c.msSinceLastLook), c.looks) << c.lastLookMadeAll << " " << c.msSinceLastLook;
    }
}

} // namespace
} // namespace tamdesk::kitcore
