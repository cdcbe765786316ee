#pragma once
// GivingWay: a writer that writes one short transaction after another for long (a posting run)
// lets the other connections' writers in between them now and then. Nothing else would on a file:
// the run begins its next transaction the moment it commits one, while a writer waiting for the
// file's write lock looks for it only between the pauses of its busy wait, and could wait for the
// whole run. So once the run has written for `EveryMs` since it last gave way, it pauses after its
// next commit for longer than the longest of those pauses: every writer waiting then takes the
// file in turn, and none waits much longer than the run's transaction under way (or `EveryMs` of
// short ones) and its own. (A server hands its write lock to the writers waiting in the order they
// came; the pause costs little there.)
#include <chrono>

namespace tamdesk::db {

class GivingWay {
public:
    static constexpr int EveryMs = 100;

    GivingWay();
    // After each commit of the run.
    void afterCommit();

private:
    std::chrono::steady_clock::time_point since_;
};

} // namespace tamdesk::db
