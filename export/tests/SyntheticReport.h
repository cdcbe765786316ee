#pragma once
// The report the export tests run: a page header with "Page x of y" and column headings, ledger
// rows grouped by account (a code with leading zeros, a description, one starting with "=", a
// date and an amount with thousands separators, some negative), a group footer with the account's
// total, a summary and a page footer. 120 rows make 4 Letter pages.
#include "report/MemorySource.h"
#include "report/PageSink.h"
#include "report/ReportDefinition.h"

#include <QStringList>

#include <vector>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tamdesk::exporting::test {

// A QApplication (offscreen) for fonts and widgets, made once per test process.
void ensureApplication();

struct SyntheticReport {
    explicit SyntheticReport(int rows = 120);
    report::MemorySource source;
    report::ReportDefinition report{QStringLiteral("Synthetic")};
};

// One line as the report prints it: the band type and its non-empty texts, left to right.
struct PrintedLine {
    report::BandType band;
    QStringList texts;
};

// The report's own print, page by page, read from the engine's page model.
class PrintedPages : public report::PageSink {
public:
    void begin(const report::ReportDefinition& report) override { report_ = &report; }
    void page(report::Page&& page) override;
    std::vector<std::vector<PrintedLine>> pages;

private:
    const report::ReportDefinition* report_ = nullptr;
};

std::vector<std::vector<PrintedLine>> printedPages(report::ReportDefinition& report);

} // namespace tamdesk::exporting::test
