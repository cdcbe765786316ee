#pragma once
// Filesystem checks of the engine (internal): SQLite's file locking is not safe on network or FUSE
// filesystems, so database folders there are refused.
#include <filesystem>

namespace tamdesk::db {

// True for the statfs f_type of a network or FUSE filesystem (NFS, SMB/CIFS, FUSE, 9P, ...).
bool isUnsafeFilesystemType(long fsType);

// Raises UnsafeFilesystem when `folder` lies on such a filesystem.
void checkSafeFilesystem(const std::filesystem::path& folder);

} // namespace tamdesk::db
