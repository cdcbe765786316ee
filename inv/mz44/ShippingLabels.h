#pragma once
// Shipping labels built without widgets: a sheet of labels several across, one label per invoice
// or order of the number range (document labels) or one per line of those documents (line
// labels), each setting printed on the line the layout gives it. The documents are read by one
// query, the type and the range as bound values.
#include "LabelSettings.h"

#include "reportform/ReportFrame.h"

#include <QString>

#include <memory>
#include <string>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::inv {

struct ShippingLabelChoice {
    std::string type; // "1" invoices, "2" orders
    // The number range as typed; blanks around a number are left out, and an end left empty (or
    // blank) is open.
    QString fromNumber;
    QString toNumber;
    LabelLines lines;
    int across = 1;
    int linesPerLabel = 6;
};

std::unique_ptr<reportform::ReportDocument> buildShippingLabels(db::Database& company, const ShippingLabelChoice& choice);

} // namespace tamdesk::inv
