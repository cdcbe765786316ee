#include "core/PrivateFolder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tamdesk::files {

bool makeFolders(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    // The umask takes away what it takes; writing by the group or others is never given, whatever
    // it leaves: the folders above a data root are the user's, and only the data root is shared.
    constexpr mode_t mode = 0755;
    fs::path made;
    bool madeLast = false;
    for (const fs::path& name : fs::absolute(folder)) {
        made /= name;
        if (name.empty() || made == made.root_path())
            continue;
        madeLast = ::mkdir(made.c_str(), mode) == 0;
        if (madeLast)
            continue;
        const int error = errno;
        if (error != EEXIST || !fs::is_directory(made))
            throw fs::filesystem_error("Cannot make the folder", made,
                                       std::error_code(error == EEXIST ? ENOTDIR : error, std::generic_category()));
    }
    return madeLast;
}

std::optional<QString> makePrivateFolder(const QString& folder)
{
    const QString path = QFileInfo(folder).absoluteFilePath();
    const QString parent = QFileInfo(path).absolutePath();
    try {
        makeFolders(QFile::encodeName(parent).toStdString());
    } catch (const std::filesystem::filesystem_error& e) {
        return QString::fromLocal8Bit(e.code().message());
    }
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
