/*
 * Lays out the label sheet on a report definition and places one calculated text on a line of a
 * label. Both functions use the same pitch of six lines to the inch, so a text placed by putOnLine
 * falls inside the band height setUpLabelSheet gives. putOnLine divides by report.columns, which
 * setUpLabelSheet sets to `across`, so the sheet is set up first.
 */
#include "LabelGeometry.h"

#include "reportform/ReportFrame.h"
#include "report/Units.h"

namespace tamdesk::arap {

namespace {

constexpr double LinesPerInch = 6;
constexpr double IndentInches = 0.1;

} // namespace

report::Band& setUpLabelSheet(report::ReportDefinition& report, int across, int lines, double marginInches)
{
    report.printIfEmpty = false;
    const double margin = report::inches(marginInches);
    report.page.margins = QMarginsF(margin, margin, margin, margin);
    report.font = report::FontSpec{QStringLiteral("Arial"), 10};
    report.columns = across;
    report::Band& label = report.detail();
    // For example, 6 lines make a band one inch high.
    label.height = report::inches(lines / LinesPerInch);
    return label;
}

report::ReportItem* putOnLine(report::Band& label, const report::ReportDefinition& report, int lines, int line,
                              const QString& name, std::function<QVariant()> text)
{
    if (line >= lines)
        return nullptr;
    // Each label gets an equal share of the printable width; the text starts at the indent and
    // ends at the label's right edge.
    const double labelWidth = reportform::printableWidth(report) / report.columns;
    const double indent = report::inches(IndentInches);
    const QRectF place(indent, report::inches(line / LinesPerInch), labelWidth - indent, report::inches(1 / LinesPerInch));
    return &label.addCalcText(name, std::move(text), place);
}

} // namespace tamdesk::arap
