/*
 * Runs the poppler command-line readers as child processes and turns what they print into text,
 * one text per page, or a picture count. Every reader goes through pdfToolOutput, which records a
 * failure without stopping the test and still returns whatever output came.
 */
#include "ExportedText.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace tamdesk::test {

QString pdfToolOutput(const QString& tool, const QStringList& arguments)
{
    QProcess reader;
    reader.start(tool, arguments);
    // A reader still running after a minute counts as failed.
    const bool finished = reader.waitForFinished(60000);
    EXPECT_TRUE(finished && reader.exitCode() == 0)
        << tool.toStdString() << " " << arguments.join(u' ').toStdString() << ": "
        << reader.readAllStandardError().toStdString();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

QString pdfText(const QString& file)
{
    return pdfToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

QStringList pdfPageTexts(const QString& file)
{
    // pdftotext ends each page with a form feed, so "A\fB\f" splits into "A", "B" and an empty
    // tail.
    QStringList pages = pdfText(file).split(u'\f');
    // What follows the last page's form feed is no page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// With the two heading lines, five non-empty lines from -list give 3.
int pdfImageCount(const QString& file)
{
    // A heading of two lines, then one line per picture.
    return int(pdfToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file})
                   .split(u'\n', Qt::SkipEmptyParts)
                   .size())
           - 2;
}

} // namespace tamdesk::test
