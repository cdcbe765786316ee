#include "db/GivingWay.h"

#include "db/SqliteConnection.h"

#include <thread>

namespace tamdesk::db {

namespace {

// Twice the longest pause, so that a waiting writer's thread, woken late on a busy machine, still
// finds the file free.
constexpr std::chrono::milliseconds WayGiven{2 * SqliteConnection::LongestBusyPauseMs};

} // namespace

GivingWay::GivingWay() : since_(std::chrono::steady_clock::now()) {}

void GivingWay::afterCommit()
{
    if (std::chrono::steady_clock::now() - since_ < std::chrono::milliseconds(EveryMs))
        return;
    std::this_thread::sleep_for(WayGiven);
    since_ = std::chrono::steady_clock::now();
}

} // namespace tamdesk::db
