#pragma once
// Writes a complete data root: the system tables with their rows (session rows, the Tools menu, the
// report field catalogues), a template of every company table with its English default rows, the
// French templates with theirs, and the designers' test tables with their sample rows. It ships no
// user, no company and no password.
#include <filesystem>

namespace tamdesk::companydb {

// Builds the data root in a folder beside `dir` and renames it into place when it is whole, so a
// failure leaves no half-written data root; what dead builds of the same data root left beside it
// is removed first. `dir` (resolved by resolvedFolder) must not exist or be an empty folder
// (std::runtime_error otherwise); missing folders above it are made. Engine errors pass through.
void createDataRoot(const std::filesystem::path& dir);

} // namespace tamdesk::companydb
