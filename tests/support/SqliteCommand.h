#pragma once
// What a database file holds, read by the sqlite3 command rather than the engine: an independent
// reader of what the engine stored.
#include <filesystem>
#include <string>
#include <vector>

namespace tamdesk::test {

// The rows of `sql` as the command prints them (columns joined by "|"), the file opened read-only.
// A command that does not start, does not finish or fails is a test failure.
std::vector<std::string> sqliteRows(const std::filesystem::path& file, const std::string& sql);
// The whole answer as printed, rows one a line, without the blanks around it.
std::string sqliteText(const std::filesystem::path& file, const std::string& sql);

} // namespace tamdesk::test
