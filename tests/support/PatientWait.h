#pragma once
// The lock wait of a test workstation whose user always keeps waiting, pausing for real.
#include "kit/core/LockWait.h"

#include <chrono>
#include <thread>

namespace tamdesk::test {

class PatientWait : public kitcore::LockWait {
protected:
    std::int64_t nowMs() override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void pause(int milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
    bool keepWaiting() override { return true; }
};

} // namespace tamdesk::test
