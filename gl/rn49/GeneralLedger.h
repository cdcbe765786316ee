#pragma once
// The general ledger report without widgets: the accounts of a range with their opening balance for
// the period, their posted lines, transaction total and ending balance, and the totals of the lines
// and of the balances; built from the chart (one pass) merged with the lines (one ordered pass).
#include "reportform/ReportFrame.h"

#include <QString>

#include <memory>
#include <optional>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::gl {

struct GeneralLedgerSelection {
    QString fromAccount; // empty: that end of the range is open
    QString toAccount;
    QString period;      // 14: every period of the year
};

// What is wrong with a selection, in the current language: a bound or a period that is not a whole
// number (an empty period included); nothing when the report can be built.
std::optional<QString> generalLedgerRefusal(const GeneralLedgerSelection& selection);

// The report of a valid selection (see generalLedgerRefusal). It reads the company as it prints.
std::unique_ptr<reportform::ReportDocument> buildGeneralLedger(db::Database& company, const GeneralLedgerSelection& selection,
                                                              const reportform::ReportHeading& heading);

} // namespace tamdesk::gl
