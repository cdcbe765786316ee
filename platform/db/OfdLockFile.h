#pragma once
// OfdLockFile (internal to the lock manager): one open lock file and its open-file-description
// byte-range locks. The file is opened close-on-exec, so a started program never inherits the
// locks, and created with mode 0660 whatever the umask, so that the users of one group (and no
// other account) share a data root.
#include <cstdint>
#include <filesystem>

#include <sys/types.h>

namespace tamdesk::db {

class OfdLockFile {
public:
    explicit OfdLockFile(const std::filesystem::path& path); // StorageFailure when it cannot be opened
    ~OfdLockFile();
    OfdLockFile(const OfdLockFile&) = delete;
    OfdLockFile& operator=(const OfdLockFile&) = delete;

    dev_t device() const { return device_; }
    ino_t inode() const { return inode_; }

    // Non-blocking. False when another open file description holds a conflicting lock.
    bool writeLock(std::int64_t start, std::int64_t length);
    bool readLock(std::int64_t start, std::int64_t length);
    void unlock(std::int64_t start, std::int64_t length);
    // Whether another open file description holds a write lock over the range.
    bool otherHoldsWriteLock(std::int64_t start, std::int64_t length) const;

private:
    bool set(short type, std::int64_t start, std::int64_t length);

    std::filesystem::path path_;
    int fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

} // namespace tamdesk::db
