#pragma once
// The sheet of labels that the mailing and shipping labels print on: letter paper, several labels
// across with no space between them, each a sixth of an inch per line high; a text on line n of a
// label prints n sixths of an inch from its top and a tenth of an inch in, in Arial 10 points.
#include "report/Band.h"
#include "report/ReportDefinition.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace tamdesk::arap {

// Sets up the sheet (margins `marginInches` on every side) and returns its detail band, one label
// of `lines` lines high.
report::Band& setUpLabelSheet(report::ReportDefinition& report, int across, int lines, double marginInches);

// Puts the text `text` gives on `line` of the label, as wide as the label. A line at or below the
// label's last one would print on the next label: nothing is put there, as a text wider than the
// label is cut at its edge. Returns the text's item, or nullptr when nothing was put.
report::ReportItem* putOnLine(report::Band& label, const report::ReportDefinition& report, int lines, int line,
                              const QString& name, std::function<QVariant()> text);

} // namespace tamdesk::arap
