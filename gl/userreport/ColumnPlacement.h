#pragma once
// Where the columns of a user-defined report stand on the page: each new column 5 pixels after the
// last one, the gap of a removed column closed, and no right edge past the band's width.
#include <vector>

#include <QString>

#include "ReportLayout.h"

namespace tamdesk::gl {

constexpr int ColumnGap = 5;

// The band width in pixels: 816 in portrait (8.5 in), 1057 in landscape.
int pageWidth(bool portrait);

// The left of a column added after these.
int nextLeft(const std::vector<ReportColumn>& columns);

// Whether every column ends within the band of that orientation.
bool fitsPage(const std::vector<ReportColumn>& columns, bool portrait);

// Whether a page of that orientation holds the columns: every one ends within the band, and there
// are no more of them than the band takes at one pixel each with the gaps between them. A stored
// definition is read through this before anything is built from it.
bool pageHolds(const std::vector<ReportColumn>& columns, bool portrait);

enum class Placement { Added, DoesNotFit, NoWidth };

// Adds the column at the next left when its right edge stays within the band; leaves the columns
// as they are otherwise.
Placement addColumn(std::vector<ReportColumn>& columns, ReportColumn column, bool portrait);

// Removes the column at `index`; those added after it close the gap.
void removeColumn(std::vector<ReportColumn>& columns, std::size_t index);

// The message for a refused column, in the current language.
QString placementMessage(Placement refusal, bool portrait);

// The message for a stored definition that a page cannot hold.
QString tooManyColumnsMessage(bool portrait);

// The message for a switch to portrait that would leave columns past its width.
QString orientationMessage();

} // namespace tamdesk::gl
