/*
 * Turns a report, run to a temporary PDF, or a PDF already written into per-page text. lines()
 * flattens the pages into trimmed, nonblank lines, and hasLine searches those.
 */
#include "ReportText.h"

#include "ExportedText.h"

#include "report/Run.h"

#include <QTemporaryDir>

namespace tamdesk::exporting::test {

QStringList PrintedReport::lines() const
{
    QStringList result;
    for (const QString& page : pageTexts)
        for (const QString& line : page.split(QLatin1Char('\n')))
            if (const QString simple = line.simplified(); !simple.isEmpty())
                result << simple;
    return result;
}

bool PrintedReport::hasLine(const QString& words) const
{
    const QString wanted = words.simplified();
    for (const QString& line : lines())
        if ((QLatin1Char(' ') + line + QLatin1Char(' ')).contains(QLatin1Char(' ') + wanted + QLatin1Char(' ')))
            return true;
    return false;
}

PrintedReport printedText(report::ReportDefinition& report)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    const report::Outcome outcome = report::runToPdf(report, pdf);
    // Any status other than Completed returns pages 0 and no texts.
    if (outcome.result.status != report::RunStatus::Completed)
        return {};
    return pdfFileText(pdf);
}

PrintedReport pdfFileText(const QString& pdf)
{
    PrintedReport printed;
    printed.pageTexts = ::tamdesk::test::pdfPageTexts(pdf);
    printed.pages = int(printed.pageTexts.size());
    return printed;
}

} // namespace tamdesk::exporting::test
