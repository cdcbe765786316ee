#pragma once
// The UI-free entries: run a report into any page sink (the page model), into a PDF file, or
// through an export filter. Every report module can be run and checked headless through them; fonts
// need a QGuiApplication, for which the offscreen platform is enough.
#include "report/Layout.h"

#include <QString>

namespace tamdesk::report {

class ExportFilter;
class PageSink;
class ReportDefinition;

struct Outcome {
    RunResult result;
    QString message; // what to tell the user when nothing was produced; empty otherwise
};

Outcome runToPdf(ReportDefinition& report, const QString& fileName, const RunOptions& options = {});
Outcome runToFilter(ReportDefinition& report, ExportFilter& filter, const RunOptions& options = {});

// The message for a run that produced nothing (empty for a completed or cancelled run).
QString messageFor(const RunResult& result);

} // namespace tamdesk::report
