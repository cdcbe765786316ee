/*
 * Opens one lock file, creating it when absent, and sets, clears or queries byte ranges on it with
 * open-file-description locks, which never wait. The constructor keeps the descriptor with the
 * file's device and inode, and every later call works on that descriptor until the destructor
 * closes it. A range held by another open description makes writeLock or readLock return false;
 * any other system failure raises StorageFailure with the path and the system's message.
 */
#include "db/OfdLockFile.h"

#include "core/Error.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamdesk::db {

namespace {

[[noreturn]] void raiseSystemError(const std::string& what, const std::filesystem::path& path, int error)
{
    throw EDBEngineError(ErrorCode::StorageFailure, what + " " + path.string() + ": " + std::strerror(error));
}

// The users of one group share the lock file as they share the data, whatever the umask: a write
// lock needs a file open for writing. Other accounts get nothing.
void makeGroupShared(int fd, const std::filesystem::path& path)
{
    // The umask may have stripped group write from the mode given at creation, so it is set
    // explicitly.
    if (fchmod(fd, 0660) != 0)
        raiseSystemError("Cannot make the lock file group-writable", path, errno);
}

int openOrCreate(const std::filesystem::path& path)
{
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        // Any failure other than a missing file goes back to the constructor, with errno still set
        // for its message.
        if (fd >= 0 || errno != ENOENT)
            return fd;
        // With O_EXCL only one process creates the file; the others get EEXIST and go round again
        // to open it.
        const int created = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
        if (created >= 0) {
            try {
                makeGroupShared(created, path);
            } catch (...) {
                ::close(created);
                throw;
            }
            return created;
        }
        if (errno != EEXIST) // another process created it in between: open it
            return created;
    }
}

} // namespace

OfdLockFile::OfdLockFile(const std::filesystem::path& path) : path_(path), fd_(openOrCreate(path))
{
    if (fd_ < 0)
        raiseSystemError("Cannot open the lock file", path, errno);
    struct stat st {};
    if (fstat(fd_, &st) != 0) {
        // Saved first, since close may change errno.
        const int error = errno;
        ::close(fd_);
        raiseSystemError("Cannot read the status of the lock file", path, error);
    }
    device_ = st.st_dev;
    inode_ = st.st_ino;
}

OfdLockFile::~OfdLockFile()
{
    ::close(fd_);
}

bool OfdLockFile::writeLock(std::int64_t start, std::int64_t length)
{
    return set(F_WRLCK, start, length);
}

bool OfdLockFile::readLock(std::int64_t start, std::int64_t length)
{
    return set(F_RDLCK, start, length);
}

void OfdLockFile::unlock(std::int64_t start, std::int64_t length)
{
    set(F_UNLCK, start, length);
}

bool OfdLockFile::set(short type, std::int64_t start, std::int64_t length)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    // EINTR retries; EAGAIN or EACCES mean another open description holds a conflicting lock.
    while (fcntl(fd_, F_OFD_SETLK, &lock) != 0) {
        if (errno == EAGAIN || errno == EACCES)
            return false;
        if (errno != EINTR)
            raiseSystemError("Cannot lock a range of the lock file", path_, errno);
    }
    return true;
}

bool OfdLockFile::otherHoldsWriteLock(std::int64_t start, std::int64_t length) const
{
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    // Asked as a read lock, the kernel reports only a conflicting write lock on another open
    // description; this descriptor's own locks never conflict with it.
    if (fcntl(fd_, F_OFD_GETLK, &lock) != 0)
        raiseSystemError("Cannot query the locks of the lock file", path_, errno);
    return lock.l_type != F_UNLCK;
}

} // namespace tamdesk::db
