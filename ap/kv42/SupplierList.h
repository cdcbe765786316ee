#pragma once
// The list of suppliers without widgets: detailed (a block of lines per supplier: the address under
// the name, postal code before country, the dates and the purchases stacked) or summary (a line per
// supplier), for a range of supplier codes and a territory pattern, in code order. It reads the
// suppliers in one pass as it prints, so a list of any length prints in the same memory.
#include "reportform/ReportFrame.h"

#include <QString>

#include <memory>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::ap {

struct SupplierListSelection {
    QString fromSupplier; // empty: that end of the range is open
    QString toSupplier;
    QString territory; // the territory pattern; empty: every territory
    bool detailed = true;
};

std::unique_ptr<reportform::ReportDocument> buildSupplierList(db::Database& company, const SupplierListSelection& selection,
                                                             const reportform::ReportHeading& heading);

} // namespace tamdesk::ap
