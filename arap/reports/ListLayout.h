#pragma once
// The layout the client and supplier lists share: columns of stacked lines. Headings stack in the
// page header under its own lines; a client's or supplier's block stacks its fields line under
// line, each column on its own (the address under the name, the dates under one another).
#include "l10n/Text.h"
#include "report/ReportDefinition.h"

#include <initializer_list>

namespace tamdesk::db {
class Dataset;
}

namespace tamdesk::arap {

// One line of the lists' 8-point text.
inline constexpr double LineHeight = 13;

struct ListColumn {
    double left;
    double width;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Bold heading lines of a column, from the first heading line down, in the page header; an empty
// line is left blank. `name` names the first line, "name2", "name3" the next ones.
void addHeading(report::Band& header, const QString& name, const ListColumn& column, std::initializer_list<QString> lines);
// Grows the page header to hold `lines` heading lines.
void endHeadings(report::Band& header, int lines);

// A field on line `line` (from 0) of a block; `mask` for numbers, money and dates.
report::ReportItem& addField(report::Band& block, const char* field, const ListColumn& column, int line,
                             const QString& mask = {});
// A Boolean field of `table`, printed as the field's text ("True", "False").
report::ReportItem& addFieldText(report::Band& block, const db::Dataset& table, const char* field,
                                 const ListColumn& column, int line);
// A fixed text on line `line` of a block.
report::ReportItem& addText(report::Band& block, const QString& name, const ListColumn& column, int line,
                            const QString& text);

} // namespace tamdesk::arap
