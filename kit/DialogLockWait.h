#pragma once
// DialogLockWait: the kit core's lock-wait policy on the screen. It pauses by the kit's clock (a
// clock set by a test moves on at once) and asks the user, in the current language, whether to
// keep waiting for a record locked by another workstation.
#include "kit/core/LockWait.h"

namespace tamdesk::kit {

class DialogLockWait : public kitcore::LockWait {
public:
    using kitcore::LockWait::LockWait;

protected:
    std::int64_t nowMs() override;
    void pause(int milliseconds) override;
    bool keepWaiting() override;
};

} // namespace tamdesk::kit
