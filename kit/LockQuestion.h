#pragma once
// The question a user action asks when it meets a record locked by another workstation (or a busy
// database): "Record locked by another user." with Abort and Retry, in the current language.
#include <functional>

namespace tamdesk::db {
class Dataset;
}

namespace tamdesk::kit {

// Runs `action` until it no longer meets a lock or the user answers Abort; false after Abort. Any
// other failure of the action propagates.
bool RunWithLockQuestion(const std::function<void()>& action);

// What a data-aware control does before the user's change reaches a record being browsed: puts it
// into Edit, asking the lock question while another workstation holds it. True when the dataset
// may take the change (it edits, or already edited or inserted); false after Abort, still browsing.
bool EditWithLockQuestion(db::Dataset& dataset);

} // namespace tamdesk::kit
