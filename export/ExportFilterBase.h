#pragma once
// The export filter every product builds on: it receives what the report engine prints, keeps the
// page model of the current page (export/PageLayout.h), limits the writing to a page range and
// reports progress through events. Pages outside the range are not written; page 1 is always
// analysed, since the page header and footer are taken from it.
#include "export/PageLayout.h"
#include "export/Sinks.h"
#include "report/ExportFilter.h"
#include "report/Run.h"

#include <functional>
#include <memory>

namespace tamdesk::exporting {

struct ExportEvents {
    std::function<void(int page)> endOfPage;        // a page inside the range was written
    std::function<void(int percent)> reportProgress; // at each new page
    std::function<void(int percent)> pageProgress;   // inside a page, from the writers
    std::function<void(DocSection)> beforeSection;   // a document section begins
    std::function<void()> finished;                  // at the end of every run, completed or not
    std::function<void(const QString& sinkName)> sinkCreated;
    std::function<void()> keepResponsive;            // between lines, so that Abort can be pressed
};

class ExportFilterBase : public report::ExportFilter {
public:
    ExportFilterBase(bool headerFooter, int firstPage, int lastPage);

    ExportEvents events;

    int firstPage() const { return firstPage_; }
    int lastPage() const { return lastPage_; }
    bool headerFooter() const { return headerFooter_; }

    // Requests the end of the export: the engine stops at its next item or band.
    void cancel() { cancelled_ = true; }
    bool cancelled() const override { return cancelled_; }

    void start(const report::ReportDefinition& report) override;
    void newPage(int pageNumber, int progressPercent) override;
    void textOut(const report::TextOut& text) override;
    void shapeOut(const report::ShapeOut& shape) override;
    void endPage() override;
    void finish(bool completed) override;

protected:
    // Writes one page of the range; the base builds the tab sets and reports the page.
    virtual void endOfPage(int page);
    void keepResponsive() const;

    const PageLayout& layout() const { return *layout_; }
    const report::ReportDefinition& report() const { return *report_; }

private:
    bool analysed() const;

    bool headerFooter_;
    int firstPage_;
    int lastPage_;
    bool cancelled_ = false;
    const report::ReportDefinition* report_ = nullptr;
    std::unique_ptr<PageLayout> layout_;
};

// Runs the report through the filter as one column (a report printed in columns, such as labels,
// is exported as a single column) and restores its column count afterwards.
report::Outcome runExportFilter(report::ReportDefinition& report, ExportFilterBase& filter);

} // namespace tamdesk::exporting
