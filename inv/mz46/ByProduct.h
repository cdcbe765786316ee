#pragma once
// The list of documents by product, built without widgets: one query reads the lines of the chosen
// type with their document, client and product, in line code and item code order, and the report
// prints a group per product (line and item code) with its rows, sums and the grand total.
#include "ByProductSelection.h"

#include "reportform/ReportFrame.h"

#include <memory>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::inv {

std::unique_ptr<reportform::ReportDocument> buildByProduct(db::Database& company, const ByProductSelection& selection,
                                                           const reportform::ReportHeading& heading);

} // namespace tamdesk::inv
