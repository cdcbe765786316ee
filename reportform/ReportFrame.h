#pragma once
// What every report module's report shares, without widgets: the report as a build function hands
// it over (the definition together with the sources and figures its bands read), the paper and
// options, the page header that opens every page.
// A module's build function takes its parameters and an open database and returns a document that
// prints, previews and exports the same way, so its figures are tested without a window.
#include "report/ReportDefinition.h"
#include "report/Units.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tamdesk::reportform {

class ReportDocument {
public:
    explicit ReportDocument(const QString& name) : report(name) {}
    virtual ~ReportDocument() = default;
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    report::ReportDefinition report;
};

// Who the report is printed for: the company name in the middle of every page header, the user
// name on its right (none when empty), and whether the page number shows.
struct ReportHeading {
    QString companyName;
    QString userName;
    bool pageNumber = true;
};

// The page cache (KiB) for a report that reads its table once, in order: a small cache serves that
// as well as a large one, and the report's memory stays the same whatever the table's size.
inline constexpr int ReadOncePageCacheKiB = 4096;

// The height the page header's own lines take; a module puts its headings below it.
inline constexpr double HeadingLinesHeight = 44;

// Letter paper in the report's orientation, `margin` (design units, half an inch unless the report
// says) on every side, the page header on the first page and the page footer on the last, nothing
// produced from a master without rows; a page header with "Date :" and "Time :" on the left, the
// company name (bold) and `title` (bold) centred, "Page :" and the user name on the right; `title`
// is also the report's caption, the title of its preview.
// Returns the page header, HeadingLinesHeight high; the module adds its headings and grows it.
report::Band& setUpReport(report::ReportDefinition& report, const ReportHeading& heading, const QString& title,
                          double margin = report::inches(0.5));

// The width inside the margins, in design units (landscape reports are wider).
double printableWidth(const report::ReportDefinition& report);

} // namespace tamdesk::reportform
