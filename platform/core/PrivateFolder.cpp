#include "core/PrivateFolder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tamdesk::files {

std::optional<QString> makePrivateFolder(const QString& folder)
{
    const QString path = QFileInfo(folder).absoluteFilePath();
    const QString parent = QFileInfo(path).absolutePath();
    std::error_code failed;
    std::filesystem::create_directories(QFile::encodeName(parent).toStdString(), failed);
    if (failed)
        return QString::fromLocal8Bit(failed.message());
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return qt_error_string(errno);
    struct stat found {};
    if (::lstat(name.constData(), &found) != 0)
        return qt_error_string(errno);
    if (!S_ISDIR(found.st_mode))
        return qt_error_string(ENOTDIR);
    if (found.st_uid != ::geteuid())
        return qt_error_string(EACCES);
    // The umask may have left more, or an earlier version made it open to others.
    if ((found.st_mode & 07777) != 0700 && ::chmod(name.constData(), 0700) != 0)
        return qt_error_string(errno);
    return std::nullopt;
}

} // namespace tamdesk::files
