#pragma once
// A folder for the user alone (0700): what is in it can be neither read nor replaced by anyone else.
#include <QString>

#include <optional>

namespace tamdesk::files {

// Makes `folder` (and its missing parents, as the umask has them) with the user alone allowed in
// it, or makes an existing one the user's alone. Nothing when done; the system's reason when the
// folder cannot be made, or when what has its name is a symbolic link, no folder, or another
// user's.
std::optional<QString> makePrivateFolder(const QString& folder);

} // namespace tamdesk::files
