/*
 * Forms the folder and table names of an installation from plain text and numbers; folder paths
 * are normalized or resolved before any name is built on them.
 */
#include "companydb/Paths.h"

#include "companydb/Names.h"

#include <charconv>
#include <stdexcept>

namespace tamdesk::companydb {

std::optional<int> parseCompanyNumber(std::string_view text)
{
    // A first digit of 1 to 9 keeps out signs, blanks, "0" and leading zeros. from_chars then
    // refuses trailing text and, with result_out_of_range, any value past the int range.
    if (text.empty() || text.front() < '1' || text.front() > '9')
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

std::filesystem::path normalFolder(const std::filesystem::path& path)
{
    std::filesystem::path kept;
    // Iterating a path gives an empty part for a trailing separator. Dropping it and "." makes
    // "data/./" and "data" the same path.
    for (const auto& part : path)
        if (!part.empty() && part != ".")
            kept /= part;
    return kept;
}

std::optional<int> companyNumberOfLink(std::string_view linkCompany)
{
    return linkCompany.empty() ? std::optional<int>(1) : parseCompanyNumber(linkCompany);
}

std::filesystem::path resolvedFolder(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    fs::path absolute = fs::absolute(path);
    while (!absolute.has_filename() && absolute.has_relative_path())
        absolute = absolute.parent_path(); // "data/" names "data"
    const fs::path name = absolute.filename();
    // For a last name of "." or "..", the whole path is resolved, since keeping that name as
    // written would not name the folder.
    if (name.empty() || name == "." || name == "..")
        return fs::weakly_canonical(absolute);
    // Only the parent is resolved, so a data root that is itself a symbolic link keeps its own
    // name.
    return fs::weakly_canonical(absolute.parent_path()) / name;
}

std::filesystem::path companyFolder(const std::filesystem::path& dataRoot, int company)
{
    if (company < 1)
        throw std::invalid_argument("a company number is a positive integer");
    const std::string root = normalFolder(dataRoot).string();
    if (root.empty() || root == "/")
        throw std::invalid_argument("the data root must name a folder");
    // The number is appended to the text, not added as a new path part. "/" is refused above
    // because it would give "/1".
    return std::filesystem::path(root + std::to_string(company));
}

std::string sessionTableName(std::string_view base, int session)
{
    if (session < 1)
        throw std::invalid_argument("a session number is a positive integer");
    return std::string(base) + std::to_string(session);
}

std::string languageSuffix(int languageId)
{
    // 21062 is 0x5246: the low byte 0x46 is "F" and the high byte 0x52 is "R".
    const char first = static_cast<char>(languageId & 0x7F);
    const char second = static_cast<char>((languageId >> 8) & 0xFF);
    return {first, second};
}

std::string templateName(std::string_view table, int languageId)
{
    if (languageId == EnglishLanguage)
        return std::string(table);
    if (languageId != FrenchLanguage)
        throw std::invalid_argument("unknown language " + std::to_string(languageId));
    const std::string base = baseName(table);
    // The part past the base name keeps its case as written: "arecfrm.db" gives base "arecfrm" and
    // rest ".db".
    return base + languageSuffix(languageId) + std::string(table.substr(base.size()));
}

} // namespace tamdesk::companydb
