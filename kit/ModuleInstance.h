#pragma once
// ModuleInstance: everything one call of a module library makes, owned by one object that the entry
// frame destroys when the call ends, so that nothing of a module lives in globals and the next call
// starts afresh: the module's copy of the context, its lock-owner identity, its data modules and
// forms, its error form, the dialogs of its reports and the skip-next-key flag of its keyboard
// template.
#include "kit/core/LinkSection.h"
#include "kit/ReportDialogs.h"

#include "db/Owner.h"
#include "l10n/LanguageManager.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::kit {

class TErrorForm;
class TModuleForm;

class ModuleInstance {
public:
    explicit ModuleInstance(const TLinkSection& link);
    ~ModuleInstance();
    ModuleInstance(const ModuleInstance&) = delete;
    ModuleInstance& operator=(const ModuleInstance&) = delete;

    TLinkSection& link() { return link_; }
    const TLinkSection& link() const { return link_; }
    db::Owner& owner() { return owner_; }
    TErrorForm& errorForm(); // made on first use, freed with the module
    // Makes the error form with the module's other forms, before its window shows, so that a
    // database error met later is shown at once rather than after building a window mid-failure.
    void createErrorForm() { errorForm(); }
    // The dialogs the module's reports ask through: the kit's own, in the current language.
    report::PrintDialogs& printDialogs() { return printDialogs_; }

    // Data modules are freed after every form. Forms are registered with the language manager,
    // re-captioned through their applyCaptions() when they have one.
    template <class T, class... Args>
    T& createDataModule(Args&&... args)
    {
        return adopt(std::make_unique<T>(std::forward<Args>(args)...));
    }
    template <class T, class... Args>
    T& createForm(Args&&... args)
    {
        T& form = adopt(std::make_unique<T>(std::forward<Args>(args)...));
        if constexpr (requires { form.applyCaptions(); })
            l10n::LanguageManager::instance().registerForm(&form, [&form] { form.applyCaptions(); });
        return form;
    }
    template <class T, class... Args>
    T& createMainForm(Args&&... args)
    {
        T& form = createForm<T>(std::forward<Args>(args)...);
        mainForm_ = &form;
        return form;
    }
    TModuleForm& mainForm() const;

    // Routes every exception that no handler caught to the main form's ShowDbErrorAndClose, now
    // and again after QuickLink returns. Cleared when the module ends.
    void installExceptionHandler();
    void reinstallExceptionHandler();

    // The regional settings: read from the settings unless the module does without them, then the
    // module's own calls (date masks and the like).
    bool loadRegionalSettings = true;
    std::function<void()> applyRegionalSettings;

    // The entry frame after creation: language, regional settings, main form shown modally.
    void run();

    // The context as kitcore::ModuleContext reads it for every module: an empty company runs
    // company 1 in the default folders of the settings.
    void applyEmptyContextFallback();
    std::filesystem::path dataRoot() const;
    int companyNumber() const;
    std::filesystem::path companyFolder() const;
    // Points a closed or open database at a folder and opens it.
    static void pointAt(db::Database& database, const std::filesystem::path& folder);

    QString helpFile;
    bool skipNextKey = false;

    // Ends the call before anything is shown: ShowDllForm returns 0 (access denied).
    void refuseAccess() { accessRefused_ = true; }
    bool accessRefused() const { return accessRefused_; }

private:
    template <class T>
    T& adopt(std::unique_ptr<T> object)
    {
        T& adopted = *object;
        objects_.push_back(std::unique_ptr<QObject>(std::move(object)));
        return adopted;
    }

    TLinkSection link_;
    db::Owner owner_;
    std::unique_ptr<TErrorForm> errorForm_;
    ReportDialogs printDialogs_;
    std::vector<std::unique_ptr<QObject>> objects_; // data modules and forms, in creation order
    TModuleForm* mainForm_ = nullptr;
    bool handlerInstalled_ = false;
    bool accessRefused_ = false;
};

// When a module installs the application exception handler (which shows an engine error and closes
// the module): never (the module keeps its form open after an engine error and shows it itself),
// before its data modules and forms are made, or after.
enum class HandlerStep { None, BeforeForms, AfterForms };

// The body of every module's ShowDllForm (see kit/ModuleContract.h): makes the per-call instance,
// installs the exception handler at `handler`'s step, lets `create` make the module's data modules
// and forms in its order, runs the module and frees everything, even when an exception escapes.
// Returns -1, or 0 when `create` refused access; no exception leaves it.
int RunModule(const TLinkSection& link, HandlerStep handler, const std::function<void(ModuleInstance&)>& create) noexcept;

} // namespace tamdesk::kit
