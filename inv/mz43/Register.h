#pragma once
// The register of invoices, orders or quotes, built without widgets from the selection: a row per
// document with its lines (detailed) or alone (summary), its sums, and the report's totals, total
// sales and one total per named payment kind. The current documents and the history print from one
// design; what differs between them is data (RegisterTables).
#include "RegisterSelection.h"

#include "reportform/ReportFrame.h"

#include <memory>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::inv {

// Whether the current report's tax headings are the neutral "Tax 1" and "Tax 2" (the international
// setting) or the Canadian ones; the history's never change.
enum class TaxHeadings { Canadian, Neutral };

std::unique_ptr<reportform::ReportDocument> buildRegister(db::Database& company, const RegisterSelection& selection,
                                                          const reportform::ReportHeading& heading, TaxHeadings taxes);

} // namespace tamdesk::inv
