/*
 * Reads launcher entry codes and classifies them. readOptionCode strips at most one each of "p",
 * "f" and "S", in that order, so "rn43S" gives "rn43" with fromShortcut set, and "rn43f" gives
 * "rn43".
 */
#include "kit/core/OptionCodeRules.h"

#include <QString>

namespace tamdesk::kitcore {

namespace {
// Removes the last character only when it equals suffix, and reports whether it did, so an empty
// code is left untouched.
bool dropLast(std::string& code, char suffix)
{
    if (code.empty() || code.back() != suffix)
        return false;
    code.pop_back();
    return true;
}
} // namespace

OptionRequest readOptionCode(std::string_view code)
{
    OptionRequest request{std::string(code)};
    if (QString::fromStdString(request.code).toUpper() != QLatin1String("VROSK"))
        dropLast(request.code, 'p');
    dropLast(request.code, 'f');
    request.fromShortcut = dropLast(request.code, 'S');
    return request;
}

bool needsTrackerDatabase(std::string_view code)
{
    // "svopen" and every "sv" option need a database, but "svcreate" does not.
    return code.starts_with("sv") && code != "svcreate";
}

bool needsCompany(std::string_view code)
{
    // Any code outside this list, including an unknown one, is treated as needing a company.
    static constexpr std::string_view dataRootOptions[] = {"hx43", "vrosk", "hx46", "hx47", "plenik", "tuvane"};
    for (std::string_view option : dataRootOptions)
        if (option == code)
            return false;
    return true;
}

} // namespace tamdesk::kitcore
