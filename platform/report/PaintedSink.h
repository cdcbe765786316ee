#pragma once
// A sink that paints each page as it comes onto a paged device (PDF writer or printer) and keeps
// nothing: the device writes the page out before the next one is laid out.
#include "report/PageSink.h"

#include <QPainter>

class QPageLayout;
class QPagedPaintDevice;

namespace tamdesk::report {

class PaintedSink : public PageSink {
public:
    // The device must outlive the sink; its page layout is set from the report at begin().
    explicit PaintedSink(QPagedPaintDevice& device) : device_(device) {}
    void begin(const ReportDefinition& report) override;
    void begin(const QPageLayout& layout);
    void page(Page&& page) override;
    // Paints a page and leaves it to its owner (to be freed on the thread that made it).
    void paint(const Page& page);
    void end(bool completed) override;

private:
    QPagedPaintDevice& device_;
    QPainter painter_;
    bool first_ = true;
};

} // namespace tamdesk::report
