#include "outside/common/ReportLookups.h"

#include "outside/rnquiv/rnquiv.h"
#include "outside/sivlot/sivlot.h"

#include "kit/ModuleInstance.h"

#include <string>

namespace tamdesk::outside {

QLineEdit* addAccountField(exporting::TReportModuleForm& form, const char* name, l10n::Text label,
                           const char* buttonName)
{
    return form.addLookupField(name, label, buttonName, {"List of accounts", "Liste des comptes"},
                               [&form]() -> std::optional<QString> {
                                   const int account = GlGetAccount(form.module().link());
                                   if (account == 0)
                                       return std::nullopt;
                                   return QString::number(account);
                               });
}

QLineEdit* addUserField(exporting::TReportModuleForm& form, const char* name, l10n::Text label,
                        const char* buttonName)
{
    return form.addLookupField(name, label, buttonName, {"List of users", "Liste des usagers"},
                               [&form]() -> std::optional<QString> {
                                   std::string code;
                                   Get_User(form.module().link(), &code);
                                   if (code.empty())
                                       return std::nullopt;
                                   return QString::fromStdString(code);
                               });
}

} // namespace tamdesk::outside
