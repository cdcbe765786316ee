#include "kit/core/OptionCode.h"

#include <array>

namespace tamdesk::kitcore {

namespace {
struct SharedLibraryOption {
    std::string_view code;
    std::string_view library;
    std::string_view selector;
};

// The user-defined report libraries print (rn59) and design (rn58) the reports of four ledgers.
constexpr std::array<SharedLibraryOption, 8> sharedLibraryOptions{{
    {"rn59", "rn59", "gl"},
    {"rn58", "rn58", "gl"},
    {"kv47", "rn59", "ap"},
    {"kv471", "rn58", "ap"},
    {"dw49", "rn59", "ar"},
    {"dw491", "rn58", "ar"},
    {"bq701", "rn59", "pa"},
    {"bq7011", "rn58", "pa"},
}};

struct NamedEntry {
    std::string_view library;
    std::string_view entry;
};

// The code tables kept in the data root, each a library with one entry point of its own name.
constexpr std::array<NamedEntry, 3> namedEntries{{
    {"dwmusk", "DwMuskitory"},
    {"kvmusk", "KvMuskitory"},
    {"dwpelts", "Ar_Terms"},
}};
} // namespace

ModuleLibraryName ConstructDllName(std::string_view optionCode)
{
    for (const auto& option : sharedLibraryOptions)
        if (option.code == optionCode)
            return {std::string(option.library), std::string(option.selector)};
    for (const auto& named : namedEntries)
        if (named.library == optionCode)
            return {std::string(optionCode), std::nullopt, std::string(named.entry)};
    return {std::string(optionCode), std::nullopt};
}

bool isPlainOptionCode(std::string_view optionCode)
{
    if (optionCode.empty() || optionCode.size() > 64)
        return false;
    for (const char c : optionCode) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                           || c == '_';
        if (!plain)
            return false;
    }
    return true;
}

} // namespace tamdesk::kitcore
