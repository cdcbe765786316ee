#pragma once
// RetryWhileLocked: runs a database operation until it no longer meets a record locked by another
// workstation (or a busy database). Attempts are spaced out, a few milliseconds at first and then
// longer; after a few seconds of waiting (by the kit's clock) the user is asked whether to keep
// waiting. Abandoning stops the operation with a SilentAbort. Any other failure is handled by the
// error form (shown, then SilentAbort).
#include <functional>

namespace tamdesk::kit {

class TErrorForm;

// How long the user waits before being asked, and the pauses between attempts.
struct LockWaitPolicy {
    int firstPauseMs = 5;
    int longestPauseMs = 200;
    int askAfterMs = 3000;
};

void RetryWhileLocked(TErrorForm& errorForm, const std::function<void()>& operation,
                      const LockWaitPolicy& policy = {});

} // namespace tamdesk::kit
