#pragma once
// The lookup fields of the report modules' selection pages, over the outside lookup libraries: an
// account of the company's chart (rnquiv) and a user of the installation (sivlot). They sit above
// the report-module template, which knows no outside library.
#include "reportform/ReportModuleForm.h"

#include <functional>
#include <string>

class QLineEdit;

namespace tamdesk::outside {

// A labelled edit with its search button and F2 that offers the list of accounts (a chosen
// account as decimal text).
QLineEdit* addAccountField(reportform::TReportModuleForm& form, const char* name, l10n::Text label,
                           const char* buttonName);
// The same with the list of users (a chosen user code).
QLineEdit* addUserField(reportform::TReportModuleForm& form, const char* name, l10n::Text label,
                        const char* buttonName);

// The lists of codes a field can offer, each with its search button's hint. The documents are
// those of one type; a product fills a line code edit with its line code and an item code edit
// with its item code.
enum class CodeList {
    Client, Supplier, Salesrep, ClientTerritory, SupplierTerritory, Employee, Document, ProductLine, ProductItem
};
// A labelled edit with its search button that offers the list (a chosen code); with `openOnF2`
// false the list opens only from the button. The field takes the focus after its list in every
// case, except a document or product field, which takes it only when a code came back.
// `documentType` gives the type of document ("1", "2", "3") the list of documents offers: the
// module's context keeps it in Link_parameter afterwards.
QLineEdit* addCodeField(reportform::TReportModuleForm& form, CodeList list, const char* name, l10n::Text label,
                        const char* buttonName, bool openOnF2 = true, std::function<std::string()> documentType = {});

} // namespace tamdesk::outside
