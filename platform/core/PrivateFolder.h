#pragma once
// The folders the suite makes. None is ever writable by others (they could replace what is in it);
// a private one is for the user alone (0700): what is in it can be neither read nor replaced by
// anyone else.
#include <QString>

#include <filesystem>
#include <optional>

namespace tamdesk::files {

// Makes `folder` and whichever of its parents are missing, each with what the umask allows less
// writing by the group and others (0755 under umask 000 or 022). Folders already there are
// left as they are. True when `folder` itself was made; std::filesystem::filesystem_error, with the
// system's reason, when a folder cannot be made or a name on the way is no folder.
bool makeFolders(const std::filesystem::path& folder);

// Makes `folder` (and its missing parents, as makeFolders does) with the user alone allowed in
// it, or makes an existing one the user's alone. Nothing when done; the system's reason when the
// folder cannot be made, or when what has its name is a symbolic link, no folder, or another
// user's.
std::optional<QString> makePrivateFolder(const QString& folder);

} // namespace tamdesk::files
