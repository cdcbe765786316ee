#pragma once
// ModuleLoader: starts a menu option through its module library. The library is loaded by absolute
// path from one folder (the program folder unless told otherwise) and stays loaded for the rest of
// the process, since unloading code that Qt has touched is not safe; every call of its ShowDllForm
// starts afresh because modules keep nothing in globals. The launcher, QuickLink and the tests all
// start modules through this class.
#include "kit/core/LinkSection.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tamdesk::kit {

// The entry points of module libraries (ShowDllForm, QuickLink, ...): the context by value.
using ModuleEntry = int (*)(TLinkSection);
inline constexpr const char* ShowDllFormName = "ShowDllForm";

struct LaunchResult {
    enum class Status {
        Done,         // the module ran and returned anything but 0
        AccessDenied, // the module returned 0
        LoadFailed,   // no such library, not loadable, or not a plain option code
        NoEntryPoint, // the library exports no such entry point; nothing was called
        Failed,       // an exception escaped the module (its entry frame should prevent that)
    };
    Status status = Status::Done;
    std::string message; // what to tell the user; empty when the module ran
};

class ModuleLoader {
public:
    explicit ModuleLoader(std::filesystem::path folder = programFolder());

    // The folder that holds the kit library, and with it every program and module library.
    static std::filesystem::path programFolder();
    const std::filesystem::path& folder() const { return folder_; }

    // Puts the option's selector in `link`, calls the library's entry point (ShowDllForm, or the
    // named entry of a code-table library) with a copy of `link`, and clears Link_parameter
    // afterwards, whatever happened. The wait cursor shows while the library loads. After the call the application's
    // exception handler is cleared (the module may have installed its own).
    LaunchResult run(std::string_view optionCode, TLinkSection& link) const;
    // run(), then tells the user what went wrong, if anything.
    LaunchResult launch(std::string_view optionCode, TLinkSection& link) const;

    // Calls another entry point of a library by the same contract (QuickLink of zorvat); failures
    // name the library.
    LaunchResult runEntry(std::string_view library, const char* entryName, const TLinkSection& link) const;

    static void showResult(const LaunchResult& result);

private:
    // `checkContract`: refuse a library whose contract marks are missing or name another option.
    LaunchResult call(std::string_view shownName, std::string_view library, const char* entryName,
                      const TLinkSection& link, bool checkContract) const;

    std::filesystem::path folder_;
};

} // namespace tamdesk::kit
