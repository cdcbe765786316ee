#include "kit/ModuleInstance.h"

#include "kit/ErrorForm.h"
#include "kit/ModuleForm.h"
#include "kit/RegionalSettings.h"

#include "db/Database.h"
#include "core/Error.h"
#include "l10n/Text.h"
#include "settings/Settings.h"
#include "ui/Guard.h"

#include <algorithm>
#include <stdexcept>

namespace tamdesk::kit {

namespace {
std::string withoutTrailingSeparators(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string settingsFolder(const settings::Key& drive, const char* below)
{
    return withoutTrailingSeparators(settings::read(drive).toStdString()) + below;
}
} // namespace

ModuleInstance::ModuleInstance(const TLinkSection& link) : link_(link) {}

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
        ui::setExceptionHandler([this](std::exception_ptr error) { mainForm().ShowDbErrorAndClose(error); });
}

void ModuleInstance::run()
{
    auto& languages = l10n::LanguageManager::instance();
    const auto& listed = languages.languages();
    const bool known = std::any_of(listed.begin(), listed.end(),
                                   [this](const l10n::Language& l) { return l.id == link_.Link_language; });
    languages.setCurrent(known ? link_.Link_language : l10n::English);
    if (loadRegionalSettings)
        LoadRegionalSettings();
    if (applyRegionalSettings)
        applyRegionalSettings();
    mainForm().exec();
}

void ModuleInstance::applyEmptyContextFallback()
{
    if (!link_.Link_company.empty())
        return;
    link_.Link_company = std::string("1");
    link_.Link_data_dir = settingsFolder(settings::keys::datadrive, "/tamdesk/data");
    link_.Link_program_dir = settingsFolder(settings::keys::pgmdrive, "/tamdesk/bin");
}

std::filesystem::path ModuleInstance::dataRoot() const
{
    return withoutTrailingSeparators(link_.Link_data_dir);
}

std::filesystem::path ModuleInstance::companyFolder() const
{
    const std::string& company = link_.Link_company;
    // The number names a folder beside the data root: nothing but digits may reach the path.
    if (company.empty() || !std::all_of(company.begin(), company.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw db::EDBEngineError(db::ErrorCode::InvalidRequest,
                                 l10n::text("Invalid company number: %1", "Numéro de compagnie invalide : %1")
                                     .arg(QString::fromStdString(company))
                                     .toStdString());
    return dataRoot().string() + company;
}

void ModuleInstance::pointAt(db::Database& database, const std::filesystem::path& folder)
{
    if (database.isOpen())
        database.close();
    database.setPath(folder);
    database.open();
}

int RunModule(const TLinkSection& link, const std::function<void(ModuleInstance&)>& create) noexcept
{
    ui::guarded([&] {
        ModuleInstance module(link);
        create(module);
        module.run();
    });
    return -1;
}

} // namespace tamdesk::kit
