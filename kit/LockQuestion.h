#pragma once
// The question a user action asks when it meets a record locked by another workstation (or a busy
// database): "Record locked by another user." with Abort and Retry, in the current language.
#include <functional>

namespace tamdesk::kit {

// Runs `action` until it no longer meets a lock or the user answers Abort; false after Abort. Any
// other failure of the action propagates.
bool RunWithLockQuestion(const std::function<void()>& action);

} // namespace tamdesk::kit
