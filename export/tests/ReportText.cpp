#include "ReportText.h"

#include "report/Run.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    PrintedReport printed;
    if (outcome.result.status != report::RunStatus::Completed)
        return printed;
    printed.pages = outcome.result.pageCount;
    for (int page = 1; page <= printed.pages; ++page) {
        QProcess reader;
        reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                                  QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
        EXPECT_TRUE(reader.waitForFinished(60000)) << "pdftotext did not finish";
        printed.pageTexts << QString::fromUtf8(reader.readAllStandardOutput());
    }
    return printed;
}

} // namespace tamdesk::exporting::test
