#pragma once
// The common layout of a list report: a line of bold column headings below the page header's own
// lines, and one detail band with a data text per column under them.
#include "l10n/Text.h"
#include "report/ReportDefinition.h"

#include <vector>

namespace tamdesk::reportform {

struct Column {
    const char* field; // what the detail's data text reads, and its name
    double left;
    double width;
    l10n::Text heading{}; // none: the column goes under the heading before it, which spans both
};

// Adds the headings to `header` (the band setUpReport returned) and grows it; fills the detail band,
// 16 high, and returns it.
report::Band& addColumns(report::ReportDefinition& report, report::Band& header, const std::vector<Column>& columns);

} // namespace tamdesk::reportform
