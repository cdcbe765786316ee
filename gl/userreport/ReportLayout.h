#pragma once
// The columns of a user-defined list report and the three layout memos a definition stores them
// in: the headings, the detail fields and the totals, one comma-text line per column, lines
// separated by CR LF. The designer writes these memos and the runner reads them, both through here.
#include <string>
#include <string_view>
#include <vector>

#include <QString>

namespace tamdesk::gl {

// One column: the field it prints, its heading, where it stands in pixels of 1/96 inch from the
// band's left edge, and whether its total is printed. Heading, detail and total share left and width.
struct ReportColumn {
    std::string field;
    std::string heading;
    int left = 0;
    int width = 0;
    bool total = false;
    friend bool operator==(const ReportColumn&, const ReportColumn&) = default;
};

// The three memo fields of a definition row.
struct LayoutMemos {
    std::string headings; // Glmrpt_objects
    std::string details;  // Glmrpt_objects2
    std::string totals;   // Glmrpt_objects3
    friend bool operator==(const LayoutMemos&, const LayoutMemos&) = default;
};

enum class LayoutMemo { Headings, Details, Totals };

// A memo line that cannot be read: the report prints without it and says so.
struct LayoutWarning {
    LayoutMemo memo;
    int line = 0; // from 1
    friend bool operator==(const LayoutWarning&, const LayoutWarning&) = default;
};

struct ReadLayout {
    std::vector<ReportColumn> columns;
    std::vector<LayoutWarning> warnings;
};

// The memos of the columns in the order they were added.
LayoutMemos writeLayout(const std::vector<ReportColumn>& columns);

// The columns of the memos. A column takes its field and heading from its heading line and its
// left and width from the detail line of the same rank; a total line marks the column of the field
// it names (its first item with the first "total" taken out, trimmed at the right). A line with the
// wrong number of items or a left or width that is not a number is skipped with a warning, a
// heading line without its detail line too, and a total for a field no column prints.
ReadLayout readLayout(const LayoutMemos& memos);

// The field a total line's first item names.
std::string totalledField(std::string_view firstItem);

// "Line 3 of the column totals cannot be read; the report is printed without it." in the current language.
QString layoutWarningText(const LayoutWarning& warning);

} // namespace tamdesk::gl
