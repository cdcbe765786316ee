#pragma once
// A report whose master is the clients or suppliers a selection names, read in one pass over their
// index, with the page cache of a table read once: its memory stays the same whatever the table's size.
#include "PartySelection.h"

#include "db/Dataset.h"
#include "report/DatasetSource.h"
#include "reportform/ReportFrame.h"

#include <optional>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::arap {

class PartyDocument : public reportform::ReportDocument {
public:
    PartyDocument(db::Database& company, const QString& name, const PartySelection& selection,
                  std::optional<MinimumBalance> minimum = std::nullopt);

    db::Dataset parties;

private:
    report::DatasetSource source_;
};

} // namespace tamdesk::arap
