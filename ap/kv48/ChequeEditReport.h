#pragma once
// The cheque edit report without widgets: every cheque of the list with its payee, amount, amount
// in words and the invoices it pays, their totals, and the total and count of the cheques. Nothing
// prints for an empty list.
#include "reportform/ReportFrame.h"

#include <QString>

#include <memory>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::ap {

struct ChequeEditSelection {
    QString dueBefore;    // the due-date limit as typed, printed in the heading
    bool neutral = false; // the international wording ("check") in English
};

std::unique_ptr<reportform::ReportDocument> buildChequeEditReport(db::Database& company,
                                                                 const ChequeEditSelection& selection,
                                                                 const reportform::ReportHeading& heading);

} // namespace tamdesk::ap
