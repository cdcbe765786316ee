#include "core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamdesk::files {

namespace {

constexpr int SuffixLength = 6;
// A work file unchanged for this long belongs to a writer that is gone (a live one holds its lock
// anyway; the age only covers the moment between making the file and locking it).
constexpr time_t LeftAfterSeconds = 60;

QString reason(int error) { return qt_error_string(error); }

QString randomSuffix()
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < SuffixLength; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return suffix;
}

bool isSuffixCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Whether `entry` is named "." + `name` + "." and the six letters or digits of a work file.
bool isWorkFileName(const QByteArray& entry, const QByteArray& name)
{
    const QByteArray prefix = "." + name + ".";
    if (entry.size() != prefix.size() + SuffixLength || !entry.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < entry.size(); ++i)
        if (!isSuffixCharacter(entry[i]))
            return false;
    return true;
}

// Writes all of `size` bytes, through interrupted and partial writes; 0 or the errno.
int writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= written;
    }
    return 0;
}

} // namespace

WorkFile createWorkFile(const QString& target, Access access)
{
    const QFileInfo info(target);
    const QString prefix = info.dir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral("."));
    const mode_t mode = access == Access::Private ? 0600 : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = prefix + randomSuffix();
        // O_EXCL makes a new file and fails on any name already there, a symbolic link included.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return {{}, -1, reason(errno)};
        }
        // The umask may take more than group and others away: a private file is the user's own.
        if (access == Access::Private)
            ::fchmod(fd, 0600);
        ::flock(fd, LOCK_EX | LOCK_NB);
        return {path, fd, {}};
    }
    return {{}, -1, reason(EEXIST)};
}

void removeLeftWorkFiles(const QString& target)
{
    const QFileInfo info(target);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray name = QFile::encodeName(info.fileName());
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isWorkFileName(QByteArray(entry->d_name), name))
            continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        // Only a file of this user, no longer written, whose lock no writer holds; and still the
        // file of that name when it is removed.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid()
            && now - opened.st_mtime > LeftAfterSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == opened.st_ino
            && named.st_dev == opened.st_dev)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// The work file's device: writes are gathered in blocks, and the first failure is kept (a PDF
// writer, for one, does not look at what each write returns).
class AtomicFile::Device : public QIODevice {
public:
    explicit Device(int fd) : fd_(fd) { QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    ~Device() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    bool isSequential() const override { return true; }

    // Writes out the buffer, syncs and closes; 0 or the errno of the first failure.
    int finish()
    {
        flushBuffer();
        if (!error_ && ::fsync(fd_) != 0 && errno != EINVAL)
            error_ = errno;
        if (::close(fd_) != 0 && !error_)
            error_ = errno;
        fd_ = -1;
        QIODevice::close();
        return error_;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (error_)
            return -1;
        buffer_.append(data, size);
        if (buffer_.size() >= BlockSize)
            flushBuffer();
        return error_ ? -1 : size;
    }

private:
    static constexpr qsizetype BlockSize = 1 << 16;

    void flushBuffer()
    {
        if (!error_)
            error_ = writeAll(fd_, buffer_.constData(), buffer_.size());
        buffer_.clear();
    }

    int fd_;
    int error_ = 0;
    QByteArray buffer_;
};

AtomicFile::AtomicFile(QString target, Access access) : target_(std::move(target)), access_(access) {}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::open()
{
    discard();
    error_.clear();
    finished_ = false;
    // What a writer of this name that was killed left beside the target goes first.
    removeLeftWorkFiles(target_);
    WorkFile work = createWorkFile(target_, access_);
    if (work.path.isEmpty()) {
        error_ = work.error;
        return false;
    }
    workPath_ = work.path;
    device_ = std::make_unique<Device>(work.descriptor);
    return true;
}

QIODevice& AtomicFile::device()
{
    return *device_;
}

bool AtomicFile::finish()
{
    if (finished_)
        return true;
    if (!device_)
        return false;
    if (const int failed = device_->finish()) {
        error_ = reason(failed);
        discard();
        return false;
    }
    finished_ = true;
    return true;
}

bool AtomicFile::commit()
{
    if (!finish())
        return false;
    // rename() replaces whatever had the target's name, a symbolic link itself rather than the
    // file it names.
    if (::rename(QFile::encodeName(workPath_).constData(), QFile::encodeName(target_).constData()) != 0) {
        error_ = reason(errno);
        discard();
        return false;
    }
    workPath_.clear();
    device_.reset();
    return true;
}

void AtomicFile::discard() noexcept
{
    device_.reset();
    if (!workPath_.isEmpty())
        ::unlink(QFile::encodeName(workPath_).constData());
    workPath_.clear();
}

std::optional<QString> writeWhole(const QString& target, const QByteArray& bytes, Access access)
{
    AtomicFile file(target, access);
    if (!file.open())
        return file.error();
    file.device().write(bytes);
    if (!file.commit())
        return file.error();
    return std::nullopt;
}

} // namespace tamdesk::files
