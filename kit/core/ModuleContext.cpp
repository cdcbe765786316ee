/*
 * Derives ModuleContext's answers from the link record it references and fills an empty record
 * with defaults. companyFolder combines dataRoot with companyNumber, so it throws whenever
 * companyNumber throws. applyEmptyContextFallback writes into the record, so it has to run before
 * a ModuleContext reads that record.
 */
#include "kit/core/ModuleContext.h"

#include "companydb/DataRootStorage.h"
#include "companydb/Paths.h"

#include "core/Error.h"
#include "l10n/Language.h"
#include "l10n/Text.h"
#include "settings/Settings.h"

namespace tamdesk::kitcore {

QString folderBelowDrive(const QString& drive, std::string_view below)
{
    // Concatenates the text only. normalFolder then removes the doubled separator, so "/srv/" and
    // "/tamdesk/data" give "/srv/tamdesk/data".
    const std::string folder = drive.toStdString() + std::string(below);
    return QString::fromStdString(companydb::normalFolder(folder).string());
}

std::filesystem::path ModuleContext::dataRoot() const
{
    return companydb::normalFolder(link_.Link_data_dir);
}

int ModuleContext::companyNumber() const
{
    if (const auto number = companydb::companyNumberOfLink(link_.Link_company))
        return *number;
    // Any Link_company that companyNumberOfLink rejects becomes an InvalidRequest error carrying
    // the offending text, in the user's language.
    throw db::EDBEngineError(db::ErrorCode::InvalidRequest,
                             l10n::text("Invalid company number: %1", "Numéro de compagnie invalide : %1")
                                 .arg(QString::fromStdString(link_.Link_company))
                                 .toStdString());
}

std::filesystem::path ModuleContext::companyFolder() const
{
    return companydb::companyFolder(dataRoot(), companyNumber());
}

int ModuleContext::language() const
{
    // Any value other than French, including an out-of-range one, reads as English.
    return link_.Link_language == l10n::French ? l10n::French : l10n::English;
}

void applyEmptyContextFallback(kit::TLinkSection& link)
{
    // A record that already names a company keeps all its folders unchanged.
    if (!link.Link_company.empty())
        return;
    link.Link_company = "1";
    link.Link_data_dir = folderBelowDrive(settings::read(settings::keys::datadrive), "/tamdesk/data").toStdString();
    companydb::useDataRootStorage(link.Link_data_dir, settings::read(settings::keys::dataserver).toStdString());
    link.Link_program_dir = folderBelowDrive(settings::read(settings::keys::pgmdrive), "/tamdesk/bin").toStdString();
}

} // namespace tamdesk::kitcore
