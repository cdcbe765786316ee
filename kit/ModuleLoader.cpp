#include "kit/ModuleLoader.h"

#include "kit/OptionCode.h"

#include <dlfcn.h>
#include <exception>

namespace tamdesk::kit {

namespace {
std::string loadFailure(std::string_view optionCode, std::string_view reason)
{
    return "error loading option " + std::string(optionCode) + "  " + std::string(reason);
}

std::string lastLoaderError()
{
    const char* error = ::dlerror();
    return error ? error : "unknown error";
}

// Calls the entry point; an exception that escapes a faulty module is caught here so that it never
// unwinds into the caller's event loop.
LaunchResult callEntry(ShowDllFormEntry entry, const TLinkSection& link)
{
    try {
        if (entry(link) == 0)
            return {LaunchResult::Status::AccessDenied, "Access denied..."};
        return {};
    } catch (const std::exception& e) {
        return {LaunchResult::Status::Failed, e.what()};
    } catch (...) {
        return {LaunchResult::Status::Failed, "unknown error"};
    }
}
} // namespace

ModuleLoader::ModuleLoader(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path ModuleLoader::programFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&ModuleLoader::programFolder), &info) == 0
        || !info.dli_fname)
        return {};
    return std::filesystem::canonical(info.dli_fname).parent_path();
}

LaunchResult ModuleLoader::run(std::string_view optionCode, TLinkSection& link) const
{
    struct ClearParameter {
        TLinkSection& link;
        ~ClearParameter() { link.Link_parameter.clear(); }
    } clearParameter{link};

    if (!isPlainOptionCode(optionCode))
        return {LaunchResult::Status::LoadFailed, loadFailure(optionCode, "not a valid option code")};

    const ModuleLibraryName name = ConstructDllName(optionCode);
    if (name.selector)
        link.Link_parameter = *name.selector;

    // Never closed: the library stays loaded for the rest of the process.
    const std::filesystem::path file = folder_ / (name.library + ".so");
    void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return {LaunchResult::Status::LoadFailed, loadFailure(optionCode, lastLoaderError())};

    ::dlerror();
    void* symbol = ::dlsym(library, ShowDllFormName);
    if (!symbol)
        return {LaunchResult::Status::NoEntryPoint, loadFailure(optionCode, lastLoaderError())};

    return callEntry(reinterpret_cast<ShowDllFormEntry>(symbol), link);
}

} // namespace tamdesk::kit
