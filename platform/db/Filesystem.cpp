#include "db/Filesystem.h"

#include "core/Error.h"

#include <sys/vfs.h>

#include <algorithm>
#include <array>

namespace tamdesk::db {

bool isUnsafeFilesystemType(long fsType)
{
    static constexpr std::array<unsigned long, 11> unsafe = {
        0x6969,     // NFS
        0x517B,     // SMB
        0xFF534D42, // CIFS
        0xFE534D42, // SMB2
        0x65735546, // FUSE
        0x01021997, // 9P
        0x5346414F, // AFS
        0x00C36400, // Ceph
        0x73757245, // Coda
        0x564C,     // NCP
        0x47504653, // GPFS
    };
    const auto type = static_cast<unsigned long>(fsType) & 0xFFFFFFFFul;
    return std::find(unsafe.begin(), unsafe.end(), type) != unsafe.end();
}

void checkSafeFilesystem(const std::filesystem::path& folder)
{
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0)
        return; // a missing folder is reported by the caller as "no database"
    if (isUnsafeFilesystemType(info.f_type))
        throw EDBEngineError(ErrorCode::UnsafeFilesystem,
                             "The folder " + folder.string()
                                 + " is on a network or FUSE filesystem, where the database cannot be "
                                   "shared safely. Use a local folder.");
}

} // namespace tamdesk::db
