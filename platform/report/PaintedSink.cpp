#include "report/PaintedSink.h"

#include "report/PagePainter.h"
#include "report/ReportDefinition.h"

#include <QPagedPaintDevice>

#include <mutex>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tamdesk::report {

namespace {
// Qt's PDF and print engines allocate and free a few hundred kilobytes of page and compression
// buffers for every page, on the painting thread. By default glibc gives that memory back to the
// system after each page (mapping blocks of its own, trimming the thread's heap) and then faults
// it in again for the next one, which costs more than the painting. The process keeps freed
// memory up to these limits instead; its peak stays the same.
void keepPageBuffers()
{
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
#endif
}
} // namespace

void PaintedSink::begin(const ReportDefinition& report)
{
    begin(report.page.pageLayout());
}

void PaintedSink::begin(const QPageLayout& layout)
{
    keepPageBuffers();
    device_.setPageLayout(layout);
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
    PagePainter::paint(painter_, page, dpi, dpi / 96.0);
}

void PaintedSink::end(bool)
{
    if (painter_.isActive())
        painter_.end();
}

} // namespace tamdesk::report
