#pragma once
// The template's sample list report, without widgets: the companies of the data root over a range
// of company numbers, in number order, with their name and city.
#include "reportform/ReportFrame.h"

#include <memory>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::reportform::sample {

std::unique_ptr<ReportDocument> buildCompanyList(db::Database& dataRoot, const QString& from, const QString& to,
                                                 const ReportHeading& heading);

} // namespace tamdesk::reportform::sample
