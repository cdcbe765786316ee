#include "report/PaintedSink.h"

#include "report/PagePainter.h"
#include "report/ReportDefinition.h"

#include <QPagedPaintDevice>

namespace tamdesk::report {

void PaintedSink::begin(const ReportDefinition& report)
{
    device_.setPageLayout(report.page.pageLayout());
    first_ = true;
}

void PaintedSink::page(Page&& page)
{
    if (first_) {
        painter_.begin(&device_);
        first_ = false;
    } else {
        device_.newPage();
    }
    const int dpi = device_.logicalDpiX();
    PagePainter::paint(painter_, page, dpi, dpi / 96.0);
}

void PaintedSink::end(bool)
{
    if (painter_.isActive())
        painter_.end();
}

} // namespace tamdesk::report
