/*
 * Maps a company folder back to the data root beside it and keeps that data root where the
 * settings' data server says, through useDataRootStorage.
 */
#include "SettingsStorage.h"

#include "companydb/DataRootStorage.h"
#include "settings/Settings.h"

#include <string>

namespace tamdesk::companydb::test {

std::filesystem::path dataRootOf(const std::filesystem::path& companyFolder)
{
    const std::string name = companyFolder.filename().string();
    // find_last_not_of finds the last non-digit, so ".../data12" keeps "data"; a name of digits
    // only gives npos, which wraps to 0 after the + 1 and leaves an empty name.
    return companyFolder.parent_path() / name.substr(0, name.find_last_not_of("0123456789") + 1);
}

void useSettingsStorage(const std::filesystem::path& dataRoot)
{
    useDataRootStorage(dataRoot, settings::read(settings::keys::dataserver).toStdString());
}

void useSettingsStorageOfCompany(const std::filesystem::path& companyFolder)
{
    useSettingsStorage(dataRootOf(companyFolder));
}

} // namespace tamdesk::companydb::test
