#pragma once
// The chart of accounts report without widgets: the accounts of a range, in account order, with
// their description and type, read in one pass over the chart.
#include "reportform/ReportFrame.h"

#include <QString>

#include <memory>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::gl {

// Each bound applies on its own when it reads as a whole number; otherwise its end stays open.
bool inChartRange(std::int64_t account, const QString& fromAccount, const QString& toAccount);

std::unique_ptr<reportform::ReportDocument> buildChartReport(db::Database& company, const QString& fromAccount,
                                                            const QString& toAccount, const reportform::ReportHeading& heading);

} // namespace tamdesk::gl
