#pragma once
// The general journal report without widgets: the journal entries of a period not yet posted, each
// with its lines and stored totals, the journal's totals, and on a new page the summary of debits
// and credits by account over the printed lines. The summary is added up in memory, private to the
// run.
#include "reportform/ReportFrame.h"

#include <QString>

#include <memory>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::gl {

// The entries of `period` as typed (a text that is not a number selects period 0, shown as "0").
std::unique_ptr<reportform::ReportDocument> buildGeneralJournal(db::Database& company, const QString& period,
                                                               const reportform::ReportHeading& heading);

} // namespace tamdesk::gl
