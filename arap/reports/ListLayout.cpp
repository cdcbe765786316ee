/*
 * Places the list reports' items on a grid of 13-point lines. Each helper takes a column's left
 * edge, width and alignment and a line number, adds a label, data text or calculated text to the
 * band, and returns the item so the caller can set more on it. Heading lines go in the page header
 * from HeadingsTop down, and endHeadings must run after them so the header grows past the last
 * line. Block items are placed from the block band's own top.
 */
#include "ListLayout.h"

#include "reportform/ReportFrame.h"

#include "db/Dataset.h"

namespace tamdesk::arap {

namespace {

// The first heading line, a little under the page header's own lines.
constexpr double HeadingsTop = reportform::HeadingLinesHeight + 6;

// One line's rectangle in a column, one LineHeight tall; callers pass the top already multiplied
// out, as line * LineHeight.
QRectF lineAt(const ListColumn& column, double top)
{
    return QRectF(column.left, top, column.width, LineHeight);
}

report::ReportItem& aligned(report::ReportItem& item, const ListColumn& column)
{
    item.alignment = column.alignment;
    return item;
}

} // namespace

void addHeading(report::Band& header, const QString& name, const ListColumn& column, std::initializer_list<QString> lines)
{
    const report::FontSpec bold{QStringLiteral("Arial"), 8, true};
    int line = 0;
    for (const QString& text : lines) {
        const QString lineName = line ? name + QString::number(line + 1) : name;
        if (!text.isEmpty())
            aligned(header.addLabel(lineName, text, lineAt(column, HeadingsTop + line * LineHeight)), column).font = bold;
        ++line;
    }
}

void endHeadings(report::Band& header, int lines)
{
    // Three heading lines, for example, end at HeadingsTop + 39, and the extra 6 leaves a gap
    // under the last one.
    header.height = HeadingsTop + lines * LineHeight + 6;
}

report::ReportItem& addField(report::Band& block, const char* field, const ListColumn& column, int line, const QString& mask)
{
    const QString name = QString::fromLatin1(field);
    auto& item = aligned(block.addDataText(name, name, lineAt(column, line * LineHeight)), column);
    item.mask = mask;
    return item;
}

report::ReportItem& addFieldText(report::Band& block, const db::Dataset& table, const char* field, const ListColumn& column,
                                 int line)
{
    // The lambda holds the dataset by reference and the field pointer as given, so both must
    // outlive every call of the item's calculation.
    return aligned(block.addCalcText(QString::fromLatin1(field),
                                     [&table, field] { return QString::fromStdString(table.field(field).asText()); },
                                     lineAt(column, line * LineHeight)),
                   column);
}

report::ReportItem& addText(report::Band& block, const QString& name, const ListColumn& column, int line, const QString& text)
{
    return aligned(block.addLabel(name, text, lineAt(column, line * LineHeight)), column);
}

} // namespace tamdesk::arap
