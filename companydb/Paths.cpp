#include "companydb/Paths.h"

#include "companydb/Names.h"

#include <charconv>
#include <stdexcept>

namespace tamdesk::companydb {

std::optional<int> parseCompanyNumber(std::string_view text)
{
    if (text.empty() || text.front() < '1' || text.front() > '9')
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

std::string withoutTrailingSeparators(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return std::string(path);
}

std::optional<int> companyNumberOfLink(std::string_view linkCompany)
{
    return linkCompany.empty() ? std::optional<int>(1) : parseCompanyNumber(linkCompany);
}

std::filesystem::path companyFolder(const std::filesystem::path& dataRoot, int company)
{
    if (company < 1)
        throw std::invalid_argument("a company number is a positive integer");
    const std::string root = withoutTrailingSeparators(dataRoot.lexically_normal().string());
    if (root.empty() || root == "/" || root == ".")
        throw std::invalid_argument("the data root must name a folder");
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
    return base + languageSuffix(languageId) + std::string(table.substr(base.size()));
}

} // namespace tamdesk::companydb
