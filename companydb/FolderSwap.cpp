/*
 * Builds a folder under a hidden name beside its target, renames it into place on commit, and
 * removes it otherwise. While it lives, its open descriptor holds an exclusive flock on that
 * folder. interruptedBuilds finds hidden folders of that form in a folder. removeAbandonedBuild
 * removes one only when it can take that lock itself, that is when no living FolderSwap holds it.
 */
#include "companydb/FolderSwap.h"

#include "companydb/Paths.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace tamdesk::companydb {

namespace fs = std::filesystem;

namespace {

std::string buildPrefix(const fs::path& target)
{
    return "." + target.filename().string() + ".creating-";
}

[[noreturn]] void fail(const char* what, const fs::path& a, const fs::path& b = {})
{
    throw fs::filesystem_error(what, a, b, std::error_code(errno, std::generic_category()));
}

} // namespace

FolderSwap::FolderSwap(const fs::path& target) : target_(resolvedFolder(target))
{
    // mkdtemp replaces the six X with a unique suffix and creates the folder, so two builds of one
    // target never share a folder.
    std::string pattern = (target_.parent_path() / (buildPrefix(target_) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        fail("cannot make a folder beside", target_);
    building_ = pattern;
    lock_ = ::open(building_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock_ < 0 || ::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved first because close and remove_all may change it before fail reads it.
        const int error = errno;
        if (lock_ >= 0)
            ::close(lock_);
        std::error_code ignored;
        fs::remove_all(building_, ignored);
        errno = error;
        fail("cannot hold the folder being built", building_);
    }
    // Shared data roots are used by several users of one group, and by no other account.
    fs::permissions(building_, fs::perms::owner_all | fs::perms::group_all);
}

FolderSwap::~FolderSwap()
{
    if (!committed_) {
        std::error_code ignored;
        fs::remove_all(building_, ignored);
    }
    ::close(lock_);
}

void FolderSwap::commit(bool replaceEmptyFolder)
{
    // ENOENT (no folder there) and ENOTEMPTY or EEXIST (a folder with contents) are not errors
    // here. The rename below then either succeeds or refuses to overwrite.
    if (replaceEmptyFolder && ::rmdir(target_.c_str()) != 0 && errno != ENOENT && errno != ENOTEMPTY
        && errno != EEXIST)
        fail("cannot replace the empty folder", target_);
    // RENAME_NOREPLACE makes the move fail rather than replace anything already at the target.
    if (::renameat2(AT_FDCWD, building_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) != 0)
        fail("cannot move the new folder into place", building_, target_);
    committed_ = true;
}

std::vector<InterruptedBuild> interruptedBuilds(const fs::path& folder)
{
    constexpr std::string_view mark = ".creating-";
    std::vector<InterruptedBuild> found;
    std::error_code error;
    // A folder that cannot be read yields an empty list, since the error is kept in error and the
    // loop does not run.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const auto at = name.rfind(mark);
        // Checks the exact form ".NAME.creating-" plus six characters. For
        // ".data1.creating-a1B2c3" the mark is at 6 and the length is 6 + 10 + 6 = 22; the target
        // is "data1" in the same folder.
        if (name.size() > 1 && name[0] == '.' && at != std::string::npos && at > 1
            && name.size() == at + mark.size() + 6 && entry.is_directory())
            found.push_back({entry.path(), folder / name.substr(1, at - 1)});
    }
    return found;
}

bool removeAbandonedBuild(const fs::path& build)
{
    // O_NOFOLLOW keeps a symbolic link of that name from being followed into another folder.
    const int fd = ::open(build.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The lock fails while the building process still holds its own, so a live build is left
    // alone. The lock taken here is held until the removal ends.
    const bool abandoned = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (abandoned) {
        std::error_code ignored;
        fs::remove_all(build, ignored);
    }
    ::close(fd);
    return abandoned;
}

} // namespace tamdesk::companydb
