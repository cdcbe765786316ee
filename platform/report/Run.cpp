/*
 * Runs a report through the layout into a PDF file or an export filter, and pairs the run's result
 * with the text to show the user. The layout always runs to its end first; only then is the PDF
 * sink's error checked, and a write error replaces both the result and the message.
 */
#include "report/Run.h"

#include "report/FilterSink.h"
#include "report/Messages.h"
#include "report/PdfSink.h"

namespace tamdesk::report {

QString messageFor(const RunResult& result)
{
    return result.status == RunStatus::NothingToPrint ? nothingToPrintMessage() : QString();
}

Outcome runToPdf(ReportDefinition& report, const QString& fileName, const RunOptions& options)
{
    PdfSink sink(fileName);
    // The message is left empty here and filled only once the file is known to be written whole,
    // so a write error never gets the nothing-to-print text.
    Outcome outcome{layoutReport(report, sink, options), {}};
    if (sink.error().isEmpty()) {
        outcome.message = messageFor(outcome.result);
        return outcome;
    }
    // A file that could not be written whole is no completed run, however far the layout went.
    outcome.result = RunResult{RunStatus::Cancelled, 0};
    outcome.message = cannotWriteFileMessage(fileName, sink.error());
    return outcome;
}

Outcome runToFilter(ReportDefinition& report, ExportFilter& filter, const RunOptions& options)
{
    FilterSink sink(filter);
    const RunResult result = layoutReport(report, sink, options);
    return Outcome{result, messageFor(result)};
}

} // namespace tamdesk::report
