#pragma once
// Option codes: the name of a menu option, which is also the file name of its module library.
// A few codes share one library and tell it which ledger to serve through a selector.
#include <optional>
#include <string>
#include <string_view>

namespace tamdesk::kitcore {

struct ModuleLibraryName {
    std::string library;                 // file name without folder and suffix ("rn59")
    std::optional<std::string> selector; // value for Link_parameter, when the code sets one
    std::string entry = "ShowDllForm";   // the entry point the library is called by
};

// The library that serves an option code, the selector it needs and its entry point (codes compare
// exactly). The maintenance libraries of territories and terms are no menu options: they enter by
// their own names (DwMuskitory, KvMuskitory, Ar_Terms), and a Tools entry reaches them by their
// library names.
ModuleLibraryName ConstructDllName(std::string_view optionCode);

// True for a code made only of ASCII letters, digits and underscores (at most 64 of them), so that
// a code can never name a file outside the program folder.
bool isPlainOptionCode(std::string_view optionCode);

} // namespace tamdesk::kitcore
