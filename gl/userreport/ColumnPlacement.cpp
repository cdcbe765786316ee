/*
 * Places the columns of a user-defined report from left to right on a band whose width depends on
 * orientation, and builds the messages shown when a column or a whole definition is refused.
 * addColumn and removeColumn keep every left at the previous column's right edge plus ColumnGap.
 * fitsPage and pageHolds check a stored set of columns against either orientation.
 */
#include "ColumnPlacement.h"

#include "l10n/Text.h"

namespace tamdesk::gl {

int pageWidth(bool portrait)
{
    return portrait ? 816 : 1057;
}

int nextLeft(const std::vector<ReportColumn>& columns)
{
    // A last column at left 0 with width 100 puts the next one at 105.
    return columns.empty() ? 0 : columns.back().left + columns.back().width + ColumnGap;
}

bool fitsPage(const std::vector<ReportColumn>& columns, bool portrait)
{
    for (const ReportColumn& column : columns)
        if (column.left + column.width > pageWidth(portrait))
            return false;
    return true;
}

bool pageHolds(const std::vector<ReportColumn>& columns, bool portrait)
{
    // Each column takes at least one pixel plus a gap. In portrait that gives (816 + 5) / 6 = 136
    // columns; in landscape, 1062 / 6 = 177.
    const std::size_t most = std::size_t((pageWidth(portrait) + ColumnGap) / (1 + ColumnGap));
    return columns.size() <= most && fitsPage(columns, portrait);
}

Placement addColumn(std::vector<ReportColumn>& columns, ReportColumn column, bool portrait)
{
    if (column.width <= 0)
        return Placement::NoWidth;
    column.left = nextLeft(columns);
    // A right edge exactly at the band width is allowed: left 716 with width 100 fits a portrait
    // page.
    if (column.left + column.width > pageWidth(portrait))
        return Placement::DoesNotFit;
    columns.push_back(std::move(column));
    return Placement::Added;
}

void removeColumn(std::vector<ReportColumn>& columns, std::size_t index)
{
    if (index >= columns.size())
        return;
    // With columns at 0 (width 100), 105 (width 50) and 160, removing index 1 moves the third
    // column to 105.
    int left = columns[index].left;
    columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(index));
    for (std::size_t i = index; i < columns.size(); ++i) {
        columns[i].left = left;
        left += columns[i].width + ColumnGap;
    }
}

QString placementMessage(Placement refusal, bool portrait)
{
    if (refusal == Placement::NoWidth)
        return l10n::text("The column needs a width of 1 pixel or more.",
                          "La colonne doit avoir une largeur d'au moins 1 pixel.");
    // Any refusal other than NoWidth gets the page-width message.
    return l10n::text("This column does not fit on the page: the page is %1 pixels wide.",
                      "Cette colonne ne tient pas sur la page : la page a %1 pixels de largeur.")
        .arg(pageWidth(portrait));
}

QString tooManyColumnsMessage(bool portrait)
{
    return l10n::text("This report's columns do not fit on the page: the page is %1 pixels wide. "
                      "Remove columns in the report's maintenance first.",
                      "Les colonnes de ce rapport ne tiennent pas sur la page : la page a %1 pixels de largeur. "
                      "Supprimez d'abord des colonnes dans la maintenance du rapport.")
        .arg(pageWidth(portrait));
}

QString orientationMessage()
{
    return l10n::text("The columns do not fit across a portrait page. Remove columns first.",
                      "Les colonnes ne tiennent pas sur une page en portrait. Supprimez d'abord des colonnes.");
}

} // namespace tamdesk::gl
