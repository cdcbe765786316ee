#pragma once
// Mailing labels without widgets: a sheet of labels several across, one label per client or
// supplier of the selection, each item on the line it was given. A label is a sixth of an inch per
// line high; item n prints n sixths of an inch from the label's top and a tenth of an inch in. The
// parties are read in one pass as the labels print.
#include "LabelKind.h"
#include "LabelRules.h"

#include "reportform/ReportFrame.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::arap {

struct LabelSelection {
    QString fromCode; // empty: that end of the range is open
    QString toCode;
    QString fromSalesrep; // for the kinds with salesreps
    QString toSalesrep;
    QString territory; // the territory pattern; empty: every territory
    bool bySalesrep = false;
    std::optional<db::Money> minimumBalance;
};

struct LabelFormat {
    int across = 1;
    int lines = 6;
    std::vector<ItemState> items; // one per item of the kind
};

std::unique_ptr<reportform::ReportDocument> buildLabels(db::Database& company, const LabelKind& kind,
                                                       const LabelSelection& selection, const LabelFormat& format);

} // namespace tamdesk::arap
