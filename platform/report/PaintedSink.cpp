/*
 * Paints each page through PagePainter with one QPainter held open across pages: the painter
 * begins at the first page, and every later page starts with newPage(). end() closes the painter.
 */
#include "report/PaintedSink.h"

#include "report/PagePainter.h"
#include "report/ReportDefinition.h"

#include <QPagedPaintDevice>

namespace tamdesk::report {

void PaintedSink::begin(const ReportDefinition& report)
{
    begin(report.page.pageLayout());
}

void PaintedSink::begin(const QPageLayout& layout)
{
    device_.setPageLayout(layout);
    // Resetting first_ lets one sink serve several runs, opening the painter again each time.
    first_ = true;
}

void PaintedSink::page(Page&& page)
{
    paint(page);
}

void PaintedSink::paint(const Page& page)
{
    if (first_) {
        painter_.begin(&device_);
        first_ = false;
    } else {
        device_.newPage();
    }
    const int dpi = device_.logicalDpiX();
    // Design units are 96 per inch, so a 1200 dpi device paints at 12.5 pixels per unit.
    PagePainter::paint(painter_, page, dpi, dpi / 96.0);
}

void PaintedSink::end(bool)
{
    // The painter is active only once a page has been painted; a run with no pages never opened
    // it.
    if (painter_.isActive())
        painter_.end();
}

} // namespace tamdesk::report
