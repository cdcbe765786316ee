#pragma once
// The client statements without widgets: each selected client on pages of its own, laid out as the
// company designed its statement (page sizes, labels, fonts, picture), numbered from 1 within the
// client, its footer (aging and totals) on its last page only. Clients and rows are read in one
// ordered pass as the pages are made, so any number of clients prints in the same memory.
#include "StatementSelection.h"

#include "reportform/ReportFrame.h"

#include <memory>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::ar {

struct StatementData {
    db::Database& company;  // clients, receivable rows, control record, statement layout
    db::Database& dataRoot; // the company's row (name, address)
    int companyNumber = 1;
};

// Raises formlayout::CannotPrint, before anything is read, when the statement layout's page sizes
// cannot hold a page.
std::unique_ptr<reportform::ReportDocument> buildStatements(const StatementData& data, const StatementSelection& selection);

} // namespace tamdesk::ar
