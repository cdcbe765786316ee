/*
 * Collects what the report engine prints into a PageLayout, one page at a time, and writes only
 * the pages of the chosen range through endOfPage, which subclasses extend. start must come first,
 * because it creates the layout that every later call uses, and finish drops it. Progress, written
 * pages and the end of the run go out through whichever callbacks in events are set.
 */
#include "export/ExportFilterBase.h"

#include "report/ReportDefinition.h"
#include "report/Units.h"

namespace tamdesk::exporting {

ExportFilterBase::ExportFilterBase(bool headerFooter, int firstPage, int lastPage)
    : headerFooter_(headerFooter), firstPage_(firstPage), lastPage_(lastPage)
{
}

void ExportFilterBase::start(const report::ReportDefinition& report)
{
    report_ = &report;
    // A fresh layout for each run, so a header and footer collected in an earlier run are not
    // carried over.
    layout_ = std::make_unique<PageLayout>(headerFooter_, firstPage_);
}

void ExportFilterBase::newPage(int pageNumber, int progressPercent)
{
    layout_->startNewPage();
    if (events.reportProgress)
        events.reportProgress(progressPercent);
}

bool ExportFilterBase::analysed() const
{
    const int page = layout_->pageCounter();
    // Page 1 is collected even outside the range. For example, with range 3 to 5, pages 1, 3, 4
    // and 5 are collected, because the layout takes the header and footer from page 1.
    return page == 1 || (page >= firstPage_ && page <= lastPage_);
}

void ExportFilterBase::textOut(const report::TextOut& text)
{
    if (analysed())
        layout_->insertPageElem(PageElem::fromText(text), report::toInches(text.rect.top()));
}

void ExportFilterBase::shapeOut(const report::ShapeOut& shape)
{
    if (analysed())
        layout_->insertPageElem(PageElem::fromShape(shape), report::toInches(shape.rect.top()));
}

void ExportFilterBase::endPage()
{
    const int page = layout_->pageCounter();
    // A page 1 that was collected only for its header and footer is not written unless it lies in
    // the range. After cancel, no further page is written.
    if (page >= firstPage_ && page <= lastPage_ && !cancelled_)
        endOfPage(page);
}

void ExportFilterBase::endOfPage(int page)
{
    layout_->endPage();
    if (events.endOfPage)
        events.endOfPage(page);
}

void ExportFilterBase::finish(bool completed)
{
    layout_.reset();
    if (events.finished)
        events.finished();
}

void ExportFilterBase::keepResponsive() const
{
    if (events.keepResponsive)
        events.keepResponsive();
}

report::Outcome runExportFilter(report::ReportDefinition& report, ExportFilterBase& filter)
{
    // The destructor puts the column count back even when runToFilter throws.
    struct ColumnsRestored {
        report::ReportDefinition& report;
        int columns;
        ~ColumnsRestored() { report.columns = columns; }
    } restore{report, report.columns};
    report.columns = 1;
    return report::runToFilter(report, filter);
}

} // namespace tamdesk::exporting
