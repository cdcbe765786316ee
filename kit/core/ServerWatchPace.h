#pragma once
// ServerWatchPace: how often a module looks whether the data server ended one of its connections,
// and makes it again. A look never waits for the server, but each failed one asked it for a new
// session, so failed looks are spaced out, doubling from one second; but while the module holds a
// record in edit, or typed lines in its work tables, their lock is free to every other workstation
// until the connection is made again, so the looks stay within two seconds of each other and the
// lock comes back soon after the server does. The user's key or click looks too, so that a
// connection the server ended, or a server back while the looks were spaced out, is made again
// before what the user does reads it, rather than the module saying the server is away; after a
// failed look, at most once a second.
#include <cstdint>

namespace tamdesk::kitcore {

class ServerWatchPace {
public:
    static constexpr int firstMs = 1000;
    static constexpr int longestMs = 30'000;
    static constexpr int longestHoldingRecordsMs = 2000;
    // Between two steps of a session being made again.
    static constexpr int connectingMs = 50;

    // The time until the next look.
    int intervalMs() const { return intervalMs_; }
    // After a look: whether every connection is made (again), and whether the module holds a record
    // lock or work tables (kept, or to be taken again on a lost connection).
    void after(bool allMade, bool holdsRecords);
    // Whether the user's key or click, `msSinceLastLook` after the last look, looks now.
    bool looksAtUserAction(std::int64_t msSinceLastLook) const
    {
        return intervalMs_ == firstMs || msSinceLastLook >= firstMs;
    }

private:
    int intervalMs_ = firstMs;
};

} // namespace tamdesk::kitcore
