#pragma once
// The aging of client accounts and of supplier accounts as reports: detailed (a line per reported
// row under its client or supplier, with their totals) or summary (a line per client or supplier),
// over the company's five aging periods. Both ledgers are built here from one design; what differs
// between them is data. The parties are read in one pass as the report prints and their rows follow
// them, so an aging of any size prints in the same memory.
#include "Aging.h"

#include "reportform/ReportFrame.h"

#include <QString>

#include <memory>

namespace tamdesk::db {
class Database;
class Dataset;
}

namespace tamdesk::arap {

struct AgingSelection {
    AgingOptions options;
    QString reportDateText; // the report date as typed, for the page heading
    QString fromParty;      // empty: that end of the range is open
    QString toParty;
    QString territory;      // clients only; blank: every territory, otherwise exactly as typed
    bool salesrepOrder = false; // clients only: in the order of their salesrep
    bool address = false;       // clients only, detailed: the address on the heading line
    bool comments = false;
    bool zeroBalance = false; // parties with a zero current balance too
};

// The periods of a ledger from the company's control record (its limits and names).
AgingPeriods agingPeriods(const db::Dataset& control, subledger::Side side);

std::unique_ptr<reportform::ReportDocument> buildAgingDetail(db::Database& company, const AgingPeriods& periods,
                                                            const AgingSelection& selection,
                                                            const reportform::ReportHeading& heading);
std::unique_ptr<reportform::ReportDocument> buildAgingSummary(db::Database& company, const AgingPeriods& periods,
                                                             const AgingSelection& selection,
                                                             const reportform::ReportHeading& heading);

} // namespace tamdesk::arap
