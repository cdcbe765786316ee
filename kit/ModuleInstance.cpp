#include "kit/ModuleInstance.h"

#include "kit/EntryRule.h"
#include "kit/ErrorForm.h"
#include "kit/ModuleForm.h"
#include "kit/RegionalSettings.h"
#include "kit/ServerWatch.h"
#include "kit/core/ModuleContext.h"

#include "db/Database.h"
#include "db/Storage.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <optional>
#include <stdexcept>

namespace tamdesk::kit {

ModuleInstance::ModuleInstance(const TLinkSection& link) : link_(link)
{
    keepEntryRule();
}

ModuleInstance::~ModuleInstance()
{
    if (handlerInstalled_)
        ui::setExceptionHandler({});
    // Forms first, each after the ones made later, then the data modules they used.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        if (*it && (*it)->isWidgetType())
            it->reset();
    while (!objects_.empty())
        objects_.pop_back();
}

TErrorForm& ModuleInstance::errorForm()
{
    if (!errorForm_)
        errorForm_ = std::make_unique<TErrorForm>();
    return *errorForm_;
}

TModuleForm& ModuleInstance::mainForm() const
{
    if (!mainForm_)
        throw std::logic_error("the module made no main form");
    return *mainForm_;
}

void ModuleInstance::installExceptionHandler()
{
    errorForm(); // the handler shows it
    handlerInstalled_ = true;
    reinstallExceptionHandler();
}

void ModuleInstance::reinstallExceptionHandler()
{
    if (handlerInstalled_)
        ui::setExceptionHandler([this](std::exception_ptr error) {
            // Before the main form exists there is nothing to close: the error is only shown.
            if (mainForm_)
                mainForm_->ShowDbErrorAndClose(error);
            else
                ui::showException(error);
        });
}

void ModuleInstance::run()
{
    l10n::LanguageManager::instance().setCurrent(kitcore::ModuleContext(link_).language());
    if (loadRegionalSettings)
        LoadRegionalSettings();
    if (applyRegionalSettings)
        applyRegionalSettings();
    // The module's locks on a data server live on its own connections. When the server ended one,
    // it is made again within seconds, or at the user's next key or click, with the record the form
    // holds in edit, so that another workstation is told the record is in use rather than saving
    // over what the user is typing.
    std::optional<ServerWatch> serverWatch;
    if (db::serverOf(dataRoot()))
        serverWatch.emplace(owner_);
    mainForm().exec();
}

void ModuleInstance::applyEmptyContextFallback()
{
    kitcore::applyEmptyContextFallback(link_);
}

std::filesystem::path ModuleInstance::dataRoot() const
{
    return kitcore::ModuleContext(link_).dataRoot();
}

int ModuleInstance::companyNumber() const
{
    return kitcore::ModuleContext(link_).companyNumber();
}

std::filesystem::path ModuleInstance::companyFolder() const
{
    return kitcore::ModuleContext(link_).companyFolder();
}

void ModuleInstance::pointAt(db::Database& database, const std::filesystem::path& folder)
{
    if (database.isOpen())
        database.close();
    database.setPath(folder);
    database.open();
}

int RunModule(const TLinkSection& link, HandlerStep handler, const std::function<void(ModuleInstance&)>& create) noexcept
{
    int result = -1;
    ui::guarded([&] {
        ModuleInstance module(link);
        if (handler == HandlerStep::BeforeForms)
            module.installExceptionHandler();
        create(module);
        if (module.accessRefused()) {
            result = 0;
            return;
        }
        if (handler == HandlerStep::AfterForms)
            module.installExceptionHandler();
        module.run();
    });
    return result;
}

} // namespace tamdesk::kit
