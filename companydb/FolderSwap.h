#pragma once
// A folder built beside its final place and renamed into place only when it is whole. The folder
// under construction is hidden (".NAME.creating-XXXXXX" beside NAME) and removed again unless
// commit() ran, so an error leaves nothing behind; a crash leaves a hidden folder that the next
// creation sweeps away (see interruptedBuilds). While it is built, the folder is held locked
// (flock), so a sweep can tell the build of a live process from the remains of a dead one.
#include <filesystem>
#include <string>
#include <vector>

namespace tamdesk::companydb {

class FolderSwap {
public:
    // Makes the hidden folder beside the target (as resolvedFolder resolves it).
    explicit FolderSwap(const std::filesystem::path& target);
    ~FolderSwap();                                      // removes it unless committed
    FolderSwap(const FolderSwap&) = delete;
    FolderSwap& operator=(const FolderSwap&) = delete;

    const std::filesystem::path& path() const { return building_; }

    // Renames the folder to the target, which must not exist (or, when asked, may be an empty
    // folder); never replaces anything else (std::filesystem::filesystem_error).
    void commit(bool replaceEmptyFolder = false);

private:
    std::filesystem::path target_;
    std::filesystem::path building_;
    int lock_ = -1; // the hidden folder, held with an exclusive flock until the swap ends
    bool committed_ = false;
};

// A hidden folder left in `folder` by a build that never finished, and the target it was for.
struct InterruptedBuild {
    std::filesystem::path folder;
    std::filesystem::path target;
};
std::vector<InterruptedBuild> interruptedBuilds(const std::filesystem::path& folder);

// Removes an interrupted build unless a live FolderSwap still holds it; true when it was removed.
bool removeAbandonedBuild(const std::filesystem::path& build);

} // namespace tamdesk::companydb
