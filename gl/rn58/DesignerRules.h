#pragma once
// The report designer's rules, apart from its form: which tables a selector opens, the renaming of
// old catalogue rows, a catalogue field added to or taken out of the columns, the filler the bands
// show, and the designer's own messages.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "ColumnPlacement.h"
#include "ReportLayout.h"

namespace tamdesk::gl {

// The tables of one domain in the data root and the help context of its designer.
struct DesignerTables {
    QString catalogue;
    QString definitions;
    int helpContext = 0;
    friend bool operator==(const DesignerTables&, const DesignerTables&) = default;
};

// "gl" or empty, "ar", "ap", "pa", compared exactly; nothing for any other selector.
std::optional<DesignerTables> designerTables(const QString& selector);

// The name an older general-ledger catalogue row gave an opening-balance column, renamed to the
// field the accounts table declares ("Glm_budget 0" is "Glm_budget14"); any other name unchanged.
QString currentCatalogueName(const QString& name);

// One row of the field catalogue, with the heading and width as the user left them in the grid.
struct CatalogueField {
    std::string field;
    std::string heading;
    int width = 0;
    bool totalAllowed = false;
};

enum class ColumnToggle { Removed, Added, DoesNotFit, NoWidth };

// A field already among the columns is taken out (the later columns close its gap); any other is
// added after the last column when it fits the band of that orientation. `wantsTotal` is asked
// only for an added field whose catalogue row allows a total.
ColumnToggle toggleColumn(std::vector<ReportColumn>& columns, const CatalogueField& field, bool portrait,
                          const std::function<bool()>& wantsTotal);

// How many letters the detail and total bands show for a column: the smallest whole number not
// below width / 7.
int fillerLength(int width);

// Whether a typed report number may be stored: not empty and not beginning with a blank.
bool reportNumberAccepted(const QString& typed);

// "Do you want a total for this field?" in the current language.
QString totalQuestion();

// Said when a post is refused for want of a report number.
QString missingNumberMessage();

} // namespace tamdesk::gl
