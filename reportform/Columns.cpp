/*
 * Lays out a list report's columns. Each column gets a 16-high data text in the detail band, and
 * each column with a heading gets a bold label in the page header, six units below the header's
 * own lines.
 */
#include "reportform/Columns.h"

#include "reportform/ReportFrame.h"

namespace tamdesk::reportform {

report::Band& addColumns(report::ReportDefinition& report, report::Band& header, const std::vector<Column>& columns)
{
    const double top = HeadingLinesHeight + 6;
    const report::FontSpec bold{QStringLiteral("Arial"), 8, true};
    report::Band& detail = report.detail();
    detail.height = 16;
    for (std::size_t n = 0; n < columns.size(); ++n) {
        const Column& column = columns[n];
        const QString field = QString::fromLatin1(column.field);
        detail.addDataText(field, field, QRectF(column.left, 0, column.width, 16));
        if (!column.heading.en)
            continue;
        // A heading spans its column and those without a heading of their own that follow it.
        double right = column.left + column.width;
        // For example, a headed column at left 0, width 50, followed by an unheaded one at 50,
        // width 40, gets a heading from 0 to 90, width 90.
        for (std::size_t next = n + 1; next < columns.size() && !columns[next].heading.en; ++next)
            right = columns[next].left + columns[next].width;
        header.addLabel(field + QStringLiteral("Heading"), column.heading(), QRectF(column.left, top, right - column.left, 16)).font = bold;
    }
    // The header grows to the heading's top plus 20, leaving room under the 16-high labels.
    header.height = top + 20;
    return detail;
}

} // namespace tamdesk::reportform
