/*
 * Widget-free rules of the report designer: the tables and help context for a selector, the
 * renaming of old catalogue names, the toggling of a catalogue field among the columns through
 * ColumnPlacement's addColumn and removeColumn, the length of the band filler, the report-number
 * check and the designer's bilingual texts. toggleColumn changes only the column vector it is
 * given, and the caller writes the result back.
 */
#include "DesignerRules.h"

#include "l10n/Text.h"

#include <algorithm>

namespace tamdesk::gl {

std::optional<DesignerTables> designerTables(const QString& selector)
{
    // An empty selector falls back to the general ledger. Every comparison is exact, so "PA" or "
    // gl" gives nothing.
    if (selector.isEmpty() || selector == "gl")
        return DesignerTables{"glrpth", "glmrpt", 120};
    if (selector == "ar")
        return DesignerTables{"arrpth", "clirpt", 215};
    if (selector == "ap")
        return DesignerTables{"aprpth", "suprpt", 314};
    if (selector == "pa")
        return DesignerTables{"parpth", "emprpt", 102};
    return std::nullopt;
}

QString currentCatalogueName(const QString& name)
{
    // Only the exact text of the column followed by " 0" is renamed; for example, "Glm_ly 0"
    // becomes "Glm_ly14".
    for (const char* column : {"Glm_current", "Glm_budget", "Glm_ly"})
        if (name == QString(column) + " 0")
            return QString(column) + "14";
    return name;
}

ColumnToggle toggleColumn(std::vector<ReportColumn>& columns, const CatalogueField& field, bool portrait,
                          const std::function<bool()>& wantsTotal)
{
    auto placed = std::find_if(columns.begin(), columns.end(),
                               [&](const ReportColumn& column) { return column.field == field.field; });
    // A field is matched by its name alone, so toggling the same field a second time removes it,
    // whatever its heading or width.
    if (placed != columns.end()) {
        removeColumn(columns, static_cast<std::size_t>(placed - columns.begin()));
        return ColumnToggle::Removed;
    }
    // The new column starts without a total, so wantsTotal is asked only after addColumn has
    // placed it.
    ReportColumn column{field.field, field.heading, 0, field.width, false};
    switch (addColumn(columns, column, portrait)) {
    case Placement::DoesNotFit:
        return ColumnToggle::DoesNotFit;
    case Placement::NoWidth:
        return ColumnToggle::NoWidth;
    case Placement::Added:
        break;
    }
    if (field.totalAllowed && wantsTotal())
        columns.back().total = true;
    return ColumnToggle::Added;
}

int fillerLength(int width)
{
    // This is ceiling division by 7: width 7 gives 1, width 8 gives (8+6)/7 = 2, and zero or
    // negative widths give no filler.
    return width <= 0 ? 0 : (width + 6) / 7;
}

bool reportNumberAccepted(const QString& typed)
{
    return !typed.isEmpty() && !typed.front().isSpace();
}

QString totalQuestion()
{
    return l10n::text("Do you want a total for this field?", "Voulez-vous un total pour ce champ?");
}

QString missingNumberMessage()
{
    return l10n::text("A report needs a number before it can be saved.",
                      "Un rapport doit avoir un numéro avant d'être enregistré.");
}

} // namespace tamdesk::gl
