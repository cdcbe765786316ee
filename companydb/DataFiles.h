#pragma once
// The installation's data files (the folder data/ of the source tree), built into the library so
// that the installer and the tests need no files beside the program.
#include <string>
#include <string_view>
#include <vector>

namespace tamdesk::companydb {

// The text of a data file by its path under data/ ("schema/company.tables"). std::runtime_error
// when there is no such file.
std::string readDataFile(std::string_view path);

// The names of the files directly in a folder under data/ whose names end in `suffix`, sorted.
std::vector<std::string> listDataFiles(std::string_view folder, std::string_view suffix);

} // namespace tamdesk::companydb
