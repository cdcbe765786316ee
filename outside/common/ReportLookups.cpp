/*
 * Adds lookup fields to a report form's selection page, each tied to one exported library entry. A
 * field's callback calls its entry with the module's link and turns an empty or zero answer into
 * no choice. Otherwise it returns the text the edit should take. Accounts go through a numeric
 * entry and the other lists through text entries of one shape. addCodeField picks the entry, the
 * hint, the focus rule and, for products, the part of the key that fills the field.
 */
#include "outside/common/ReportLookups.h"

#include "outside/bqwenlo/bqwenlo.h"
#include "outside/dwkresh/dwkresh.h"
#include "outside/dwnalve/dwnalve.h"
#include "outside/dwsaple/dwsaple.h"
#include "outside/kvkresh/kvkresh.h"
#include "outside/kvtorne/kvtorne.h"
#include "outside/mzbrisk/mzbrisk.h"
#include "outside/rnquiv/rnquiv.h"
#include "outside/sivlot/sivlot.h"
#include "outside/ytxolm/ytxolm.h"

#include "kit/ModuleInstance.h"
#include "kit/core/ProductKey.h"

#include <string>

namespace tamdesk::outside {

QLineEdit* addAccountField(reportform::TReportModuleForm& form, const char* name, l10n::Text label,
                           const char* buttonName)
{
    // The callback keeps a reference to the form, so it relies on the form living as long as its
    // field; an account of 0 is returned as no choice.
    return form.addLookupField(name, label, buttonName, {"List of accounts", "Liste des comptes"},
                               [&form]() -> std::optional<QString> {
                                   const int account = GlGetAccount(form.module().link());
                                   if (account == 0)
                                       return std::nullopt;
                                   return QString::number(account);
                               });
}

namespace {

using TextEntry = void (*)(kit::TLinkSection, std::string*);

using Focus = reportform::TReportModuleForm::LookupFocus;

// What a list's chosen text puts in the field: the whole text, or one part of a product's key.
using Part = std::function<QString(const std::string&)>;

// By default the field takes the focus after every list, the chosen text goes in whole, and
// nothing is written to Link_parameter.
QLineEdit* addTextLookupField(reportform::TReportModuleForm& form, TextEntry entry, const char* name, l10n::Text label,
                              const char* buttonName, l10n::Text hint, bool openOnF2, Focus focus = Focus::Always,
                              Part part = {}, std::function<std::string()> parameter = {})
{
    return form.addLookupField(
        name, label, buttonName, hint,
        [&form, entry, part, parameter]() -> std::optional<QString> {
            // The parameter is written to the module's own link before the call, so the entry
            // reads it, and it stays in Link_parameter after the list closes.
            if (parameter)
                form.module().link().Link_parameter = parameter();
            // The code starts empty, so an entry that writes nothing, as on cancel, gives no
            // choice.
            std::string code;
            entry(form.module().link(), &code);
            if (code.empty())
                return std::nullopt;
            // With a part the chosen key is cut down first: a product key gives only its line code
            // or only its item code.
            return part ? part(code) : QString::fromStdString(code);
        },
        openOnF2, focus);
}

} // namespace

QLineEdit* addUserField(reportform::TReportModuleForm& form, const char* name, l10n::Text label,
                        const char* buttonName)
{
    // The list of users always opens on F2 and keeps the default focus rule.
    return addTextLookupField(form, Get_User, name, label, buttonName, {"List of users", "Liste des usagers"}, true);
}

QLineEdit* addCodeField(reportform::TReportModuleForm& form, CodeList list, const char* name, l10n::Text label,
                        const char* buttonName, bool openOnF2, std::function<std::string()> documentType)
{
    const l10n::Text products{"List of products", "Liste des produits"};
    switch (list) {
    case CodeList::Document:
        return addTextLookupField(form, FahdrGetDoc, name, label, buttonName,
                                  {"List of invoices/orders/quotes", "Liste des factures/commandes/soumissions"}, openOnF2,
                                  Focus::OnChoice, {}, std::move(documentType));
    case CodeList::ProductLine:
        // Both product fields call the same GetLineCd list; only the part of the split key that
        // reaches the edit differs.
        return addTextLookupField(form, GetLineCd, name, label, buttonName, products, openOnF2, Focus::OnChoice,
                                  [](const std::string& chosen) {
                                      return QString::fromStdString(kitcore::splitProductKey(chosen).lineCode);
                                  });
    case CodeList::ProductItem:
        return addTextLookupField(form, GetLineCd, name, label, buttonName, products, openOnF2, Focus::OnChoice,
                                  [](const std::string& chosen) {
                                      return QString::fromStdString(kitcore::splitProductKey(chosen).itemCode);
                                  });
    // Every other list is looked up in the table below.
    default:
        break;
    }
    struct Source {
        TextEntry entry;
        l10n::Text hint;
    };
    // Any list not named here, Employee included, gets the list of employees.
    const Source source = [list]() -> Source {
        switch (list) {
        case CodeList::Client: return {ArGetClient, {"List of clients", "Liste des clients"}};
        case CodeList::Supplier: return {ApGetSupplier, {"List of suppliers", "Liste des fournisseurs"}};
        case CodeList::Salesrep: return {ArGetSalesMan, {"List of salesmen", "Liste des vendeurs"}};
        case CodeList::ClientTerritory: return {ArGetTerritory, {"List of territories", "Liste des territoires"}};
        case CodeList::SupplierTerritory: return {ApGetTerritory, {"List of territories", "Liste des territoires"}};
        default: break;
        }
        return {PaGetEmployee, {"List of employees", "Liste des employés"}};
    }();
    // These fields take the focus after every list, whether or not a code came back.
    return addTextLookupField(form, source.entry, name, label, buttonName, source.hint, openOnF2);
}

} // namespace tamdesk::outside
