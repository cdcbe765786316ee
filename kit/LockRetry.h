#pragma once
// RetryWhileLocked: runs a database operation until it no longer meets a record locked by another
// workstation (or a busy database), waiting as the kit's lock-wait policy says (kitcore::LockWait).
// DialogLockWait is that policy on screen: it asks the question in a dialog and pauses without
// freezing the window: the window repaints, but takes no user input meanwhile except the answer to
// the question, so nothing can be pressed twice in the middle of a posting. Abandoning stops the
// operation with a SilentAbort. Any other failure is handled by the error form (shown, then
// SilentAbort).
#include "kit/core/LockWait.h"

#include <functional>

namespace tamdesk::kit {

class TErrorForm;

using LockWaitPolicy = kitcore::LockWaitTiming;

class DialogLockWait : public kitcore::LockWait {
public:
    explicit DialogLockWait(LockWaitPolicy policy = {}) : LockWait(policy) {}

protected:
    std::int64_t nowMs() override;
    void pause(int milliseconds) override;
    bool keepWaiting() override;
};

void RetryWhileLocked(TErrorForm& errorForm, const std::function<void()>& operation,
                      const LockWaitPolicy& policy = {});

} // namespace tamdesk::kit
