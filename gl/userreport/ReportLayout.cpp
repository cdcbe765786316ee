/*
 * Converts a list report's columns into its three layout memos and back. writeLayout emits one
 * heading line, one detail line and, for a totalled column, one total line per column, and joins
 * each list with CR LF. readLayout splits the memos with linesOf and pairs heading and detail
 * lines by rank. It then lets each total line mark one column. Every line it cannot use becomes a
 * LayoutWarning holding its memo and its rank from 1.
 */
#include "ReportLayout.h"

#include <charconv>
#include <optional>

#include "CommaText.h"
#include "l10n/Text.h"

namespace tamdesk::gl {

namespace {

constexpr std::string_view LineBreak = "\r\n";
constexpr std::string_view TotalWord = "total";

// Drops one CR before each LF. A trailing line break adds no empty last line, because the loop
// stops once the rest is empty. An empty line in the middle is kept.
std::vector<std::string_view> linesOf(std::string_view memo)
{
    std::vector<std::string_view> lines;
    while (!memo.empty()) {
        const std::size_t end = memo.find('\n');
        std::string_view line = memo.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        memo.remove_prefix(end + 1);
    }
    return lines;
}

// A left or a width: a decimal integer without sign, blanks around it allowed.
std::optional<int> pixelsOf(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses empty text, values out of int's range, leftovers such as "80px" and negatives such
    // as "-5". For example, " 10 " gives 10.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// CR LF goes only between lines, so no memo written here ends with a line break and an empty list
// gives an empty memo.
std::string joinLines(const std::vector<std::string>& lines)
{
    std::string memo;
    for (const std::string& line : lines) {
        if (!memo.empty())
            memo += LineBreak;
        memo += line;
    }
    return memo;
}

std::string placement(const ReportColumn& column)
{
    return ',' + std::to_string(column.left) + ',' + std::to_string(column.width);
}

} // namespace

LayoutMemos writeLayout(const std::vector<ReportColumn>& columns)
{
    std::vector<std::string> headings, details, totals;
    for (const ReportColumn& column : columns) {
        headings.push_back(commaItem(column.field) + ',' + commaItem(column.heading, true) + placement(column));
        details.push_back(commaItem(column.field + 'f') + placement(column));
        if (column.total)
            totals.push_back(commaItem(column.field + std::string(TotalWord)) + placement(column));
    }
    return {joinLines(headings), joinLines(details), joinLines(totals)};
}

// Blanks the first "total" with five spaces instead of erasing it and trims only at the right. So
// "Glm_current1total" gives "Glm_current1", but "Glm_total_x" gives "Glm_     _x" with its inner
// blanks kept.
std::string totalledField(std::string_view firstItem)
{
    std::string field(firstItem);
    const std::size_t at = field.find(TotalWord);
    if (at != std::string::npos)
        field.replace(at, TotalWord.size(), TotalWord.size(), ' ');
    while (!field.empty() && field.back() == ' ')
        field.pop_back();
    return field;
}

ReadLayout readLayout(const LayoutMemos& memos)
{
    ReadLayout layout;
    const auto headingLines = linesOf(memos.headings);
    const auto detailLines = linesOf(memos.details);
    for (std::size_t i = 0; i < headingLines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        const auto heading = splitCommaText(headingLines[i]);
        // Only the count of four items is checked. The heading line's own third and fourth items
        // are never parsed, because left and width come from the detail line of the same rank.
        if (heading.size() != 4 || heading[0].empty()) {
            layout.warnings.push_back({LayoutMemo::Headings, lineNumber});
            continue;
        }
        if (i >= detailLines.size()) {
            layout.warnings.push_back({LayoutMemo::Details, lineNumber});
            continue;
        }
        const auto detail = splitCommaText(detailLines[i]);
        // A detail line needs exactly three items, and its first is ignored. A line such as
        // "Bf,-5,10" is skipped with a Details warning at the heading's rank.
        const auto left = detail.size() == 3 ? pixelsOf(detail[1]) : std::nullopt;
        const auto width = detail.size() == 3 ? pixelsOf(detail[2]) : std::nullopt;
        if (!left || !width) {
            layout.warnings.push_back({LayoutMemo::Details, lineNumber});
            continue;
        }
        layout.columns.push_back({heading[0], heading[1], *left, *width, false});
    }
    const auto totalLines = linesOf(memos.totals);
    for (std::size_t i = 0; i < totalLines.size(); ++i) {
        const auto total = splitCommaText(totalLines[i]);
        bool marked = false;
        if (total.size() == 3 && pixelsOf(total[1]) && pixelsOf(total[2])) {
            const std::string field = totalledField(total[0]);
            // Each total line marks at most one column: the first with that field not yet
            // totalled. A second total line for a field that only one column prints gets a
            // warning.
            for (ReportColumn& column : layout.columns)
                if (!marked && column.field == field && !column.total)
                    column.total = marked = true;
        }
        if (!marked)
            layout.warnings.push_back({LayoutMemo::Totals, static_cast<int>(i) + 1});
    }
    return layout;
}

QString layoutWarningText(const LayoutWarning& warning)
{
    QString memo;
    switch (warning.memo) {
    case LayoutMemo::Headings:
        memo = l10n::text("column headings", "en-têtes de colonne");
        break;
    case LayoutMemo::Details:
        memo = l10n::text("detail fields", "champs de détail");
        break;
    case LayoutMemo::Totals:
        memo = l10n::text("column totals", "totaux de colonne");
        break;
    }
    return l10n::text("Line %1 of the %2 cannot be read; the report is printed without it.",
                      "La ligne %1 des %2 est illisible; le rapport est imprimé sans elle.")
        .arg(warning.line)
        .arg(memo);
}

} // namespace tamdesk::gl
