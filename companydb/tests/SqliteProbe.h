#pragma once
// Reads a database file of the engine directly, read-only, to check what was written.
#include <filesystem>
#include <string>
#include <vector>

namespace tamdesk::companydb::test {

// The first column of every row of `sql`, as text ("" for null).
std::vector<std::string> sqlColumn(const std::filesystem::path& folder, const std::string& sql);

// The rows of a table (its SQL table is named by the table's name in lower case).
int rowCount(const std::filesystem::path& folder, const std::string& table);

} // namespace tamdesk::companydb::test
