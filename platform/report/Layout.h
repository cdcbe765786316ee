#pragma once
// Lays a report out into pages and hands them one at a time to a sink: the streaming heart of the
// engine. A report that prints the page count is laid out twice, the first pass only counting
// pages. Hooks and sums run in both passes; sums start from nothing at each pass.
#include <QDateTime>
#include <QString>

namespace tamdesk::l10n {
class Formatter;
}

namespace tamdesk::report {

class PageSink;
class ReportDefinition;

struct RunOptions {
    QDateTime printedAt;                         // date and time printed; now when invalid
    QString dateMask;                            // print date; the short date format when empty
    QString timeMask;                            // print time; the long time format when empty
    const l10n::Formatter* formatter = nullptr;  // the formats in force when null
};

enum class RunStatus { Completed, NothingToPrint, Cancelled };

struct RunResult {
    RunStatus status = RunStatus::Completed;
    int pageCount = 0;
};

// Whether the report would produce nothing (no master rows and printIfEmpty off), so that a
// caller can say so before asking for a printer or a file.
bool hasNothingToPrint(ReportDefinition& report);

// An exception from a hook or a data source ends the sink's run as failed (end(false)) and
// propagates; a sink that asks to cancel ends it the same way with RunStatus::Cancelled.
RunResult layoutReport(ReportDefinition& report, PageSink& sink, const RunOptions& options = {});

} // namespace tamdesk::report
