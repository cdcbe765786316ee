#pragma once
// Writes a complete data root: the system tables with their rows (session rows, the Tools menu, the
// report field catalogues), a template of every company table with its English default rows, the
// French templates with theirs, and the designers' test tables with their sample rows. It ships no
// user, no company and no password.
#include <filesystem>

namespace tamdesk::companydb {

// Builds the data root beside `dir` under a hidden name and moves it into place when it is whole
// (DatabaseBuild), so a failure leaves no half-written data root; what dead builds of the same data
// root left is removed first. In folders, `dir` (resolved by resolvedFolder) must not exist or be
// an empty folder, and missing folders above it are made; on the data server (useDataRootStorage)
// its schema must not exist. std::runtime_error otherwise; engine errors pass through.
void createDataRoot(const std::filesystem::path& dir);

} // namespace tamdesk::companydb
