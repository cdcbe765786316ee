#pragma once
// A report's pages as text, read back from its PDF by an independent reader (pdftotext, with the
// layout kept), for tests that look for rows and totals as printed.
#include <QString>
#include <QStringList>

namespace tamdesk::report {
class ReportDefinition;
}

namespace tamdesk::exporting::test {

struct PrintedReport {
    int pages = 0;
    QStringList pageTexts; // one text per page, lines as laid out
    QString text() const { return pageTexts.join(QLatin1Char('\n')); }
    // The printed lines, with runs of blanks closed up to one, so columns read as "a b c".
    QStringList lines() const;
    // Whether a printed line holds these whole words in this order, separated by blanks only.
    bool hasLine(const QString& words) const;
};

// Runs the report into a temporary PDF and reads it back; an empty result when nothing printed.
PrintedReport printedText(report::ReportDefinition& report);
// The pages of a PDF file already written (by a module's Print, say); an empty result when unreadable.
PrintedReport pdfFileText(const QString& pdf);

} // namespace tamdesk::exporting::test
