#pragma once
// Where the tables of an installation live and how their names are formed: the company folder
// beside the data root, per-session work-table names, and the names of the French templates.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tamdesk::companydb {

inline constexpr int EnglishLanguage = 10;
inline constexpr int FrenchLanguage = 21062;

// A company number read from text (the module context carries it as text): plain decimal digits
// without sign, blanks or leading zeros, 1 or more, within a 32-bit integer. Anything else has no
// company, so that one company can never be reached under two folder names.
std::optional<int> parseCompanyNumber(std::string_view text);

// The folder a path names, resolved as the system resolves it when it opens the path: absolute,
// its parent folders followed through their symbolic links (so "link/../data" is the "data" beside
// the link's target, not beside the link), and its last name kept as written (a data root reached
// through a link keeps its name). Every check and build of a folder uses this one resolution.
std::filesystem::path resolvedFolder(const std::filesystem::path& path);

// A folder path in the one form every layer keeps it in: "." parts and doubled or trailing
// separators go, ".." parts stay for the system to resolve (through symbolic links; taking
// "link/.." away by hand would name another folder). ".../data/" and ".../data" are one folder.
std::filesystem::path normalFolder(const std::filesystem::path& path);

// The company number of the module context's text (Link_company): empty means company 1,
// anything else is read as parseCompanyNumber reads it.
std::optional<int> companyNumberOfLink(std::string_view linkCompany);

// The company folder: the data root in its normal form (normalFolder), followed directly by the
// decimal company number (".../data" and 1 give ".../data1"). A number below 1 is refused
// (std::invalid_argument).
std::filesystem::path companyFolder(const std::filesystem::path& dataRoot, int company);

// A per-session work table: the base name followed by the decimal session number ("jgldtmp" and 3
// give "jgldtmp3"). A session number below 1 is refused (std::invalid_argument).
std::string sessionTableName(std::string_view base, int session);

// The two-character suffix of a language's templates: the character of the id's low byte with its
// top bit cleared, then the character of its high byte (21062 gives "FR").
std::string languageSuffix(int languageId);

// The template that holds a table's default data in a language: the table itself in English, the
// name followed by the language suffix otherwise, before the ".db" extension when the name has one
// ("glm" gives "glmFR", "arecfrm.db" gives "arecfrmFR.db"). Only the two installed languages are
// accepted (std::invalid_argument otherwise).
std::string templateName(std::string_view table, int languageId);

} // namespace tamdesk::companydb
