#pragma once
// Where a test's helper program (another workstation) keeps its data root: on the data server its
// settings name, or in its folder when they name none, as a workstation started by the launcher does.
#include <filesystem>

namespace tamdesk::companydb::test {

// The data root a company folder stands beside: the folder's name without the company number
// (".../data12" gives ".../data").
std::filesystem::path dataRootOf(const std::filesystem::path& companyFolder);

// Keeps `dataRoot` where the settings' "dataserver" says (companydb::useDataRootStorage).
void useSettingsStorage(const std::filesystem::path& dataRoot);

// The same for the data root of a company folder.
void useSettingsStorageOfCompany(const std::filesystem::path& companyFolder);

} // namespace tamdesk::companydb::test
