#pragma once
// A wait for locks that, at its first pause, lets `meanwhile` happen: what another workstation
// writes while a posting waits for its locks.
#include "kit/core/LockWait.h"

#include <functional>
#include <utility>

namespace tamdesk::test {

class WaitWhile : public kitcore::ScriptedLockWait {
public:
    explicit WaitWhile(std::function<void()> meanwhile) : meanwhile_(std::move(meanwhile)) {}

protected:
    void pause(int milliseconds) override
    {
        ScriptedLockWait::pause(milliseconds);
        if (meanwhile_)
            std::exchange(meanwhile_, {})();
    }

private:
    std::function<void()> meanwhile_;
};

} // namespace tamdesk::test
