#include "kit/ModuleLoader.h"

#include "kit/core/ModuleMarks.h"
#include "kit/core/OptionCode.h"

#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <dlfcn.h>
#include <exception>

namespace tamdesk::kit {

using kitcore::ConstructDllName;
using kitcore::isPlainOptionCode;
using kitcore::ModuleLibraryName;

namespace {
std::string loadFailure(std::string_view name, std::string_view reason)
{
    return "error loading option " + std::string(name) + "  " + std::string(reason);
}

std::string lastLoaderError()
{
    const char* error = ::dlerror();
    return error ? error : "unknown error";
}

// Why a library that exports ShowDllForm is still not called: no contract mark, another contract
// version, or an option code other than the library's name. Empty when it may be called.
std::string contractRefusal(void* handle, std::string_view library)
{
    const auto* version = static_cast<const int*>(::dlsym(handle, ModuleContractVersionName));
    if (!version)
        return "not a module library of this suite (no contract mark)";
    if (*version != ModuleContractVersion)
        return "built for module contract " + std::to_string(*version) + ", not "
               + std::to_string(ModuleContractVersion);
    const auto* option = static_cast<const char*>(::dlsym(handle, ModuleOptionCodeName));
    if (!option || library != option)
        return "the library serves option " + std::string(option ? option : "(none)");
    return {};
}

// The wait cursor while a library loads (a first load reads and relocates a large file); the
// cursor the user had comes back as soon as the library is in, before the module shows anything.
class LoadingCursor {
public:
    LoadingCursor() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (shown_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~LoadingCursor()
    {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
    }
    LoadingCursor(const LoadingCursor&) = delete;
    LoadingCursor& operator=(const LoadingCursor&) = delete;

private:
    bool shown_;
};

void* loadLibrary(const std::filesystem::path& file)
{
    const LoadingCursor cursor;
    return ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// Calls the entry point; an exception that escapes a faulty module is caught here so that it never
// unwinds into the caller's event loop.
LaunchResult callEntry(ModuleEntry entry, const TLinkSection& link)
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
    return call(optionCode, name.library, name.entry.c_str(), link, true);
}

LaunchResult ModuleLoader::launch(std::string_view optionCode, TLinkSection& link) const
{
    LaunchResult result = run(optionCode, link);
    showResult(result);
    return result;
}

LaunchResult ModuleLoader::runEntry(std::string_view library, const char* entryName, const TLinkSection& link) const
{
    if (!isPlainOptionCode(library))
        return {LaunchResult::Status::LoadFailed, loadFailure(library, "not a valid option code")};
    return call(library, library, entryName, link, std::string_view(entryName) == ShowDllFormName);
}

void ModuleLoader::showResult(const LaunchResult& result)
{
    if (!result.message.empty())
        ui::showMessage(QString::fromStdString(result.message));
}

LaunchResult ModuleLoader::call(std::string_view shownName, std::string_view library, const char* entryName,
                                const TLinkSection& link, bool checkContract) const
{
    // Never closed: the library stays loaded for the rest of the process.
    const std::filesystem::path file = folder_ / (std::string(library) + ".so");
    void* handle = loadLibrary(file);
    if (!handle)
        return {LaunchResult::Status::LoadFailed, loadFailure(shownName, lastLoaderError())};

    ::dlerror();
    void* symbol = ::dlsym(handle, entryName);
    if (!symbol)
        return {LaunchResult::Status::NoEntryPoint, loadFailure(shownName, lastLoaderError())};

    if (checkContract)
        if (std::string refusal = contractRefusal(handle, library); !refusal.empty())
            return {LaunchResult::Status::LoadFailed, loadFailure(shownName, refusal)};

    const LaunchResult result = callEntry(reinterpret_cast<ModuleEntry>(symbol), link);
    ui::setExceptionHandler({});
    return result;
}

} // namespace tamdesk::kit
