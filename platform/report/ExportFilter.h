#pragma once
// The export hook: a filter that receives the report's output as it is produced (start, each new
// page, every text and shape with its position, font, band and design item, the end of each page,
// the finish) and can cancel the run. The export package builds its documents on it.
#include "report/PageModel.h"

namespace tamdesk::report {

class Band;
class ReportDefinition;
class ReportItem;

struct TextOut {
    QString text;
    QRectF rect;       // design units from the page's top-left corner (the item's clip box)
    QPointF origin;    // the baseline start
    FontSpec font;
    Qt::Alignment alignment;
    const Band* band;
    const ReportItem* item;
};

struct ShapeOut {
    QRectF rect;       // design units
    ShapeKind shape;
    double penWidth;
    const Band* band;
    const ReportItem* item;
};

class ExportFilter {
public:
    virtual ~ExportFilter() = default;
    // The report gives the paper, the report font, the column count and the bands.
    virtual void start(const ReportDefinition& report) = 0;
    virtual void newPage(int pageNumber, int progressPercent) = 0;
    virtual void textOut(const TextOut& text) = 0;
    virtual void shapeOut(const ShapeOut& shape) = 0;
    virtual void endPage() = 0;
    // completed is false after a cancel or a failure.
    virtual void finish(bool completed) = 0;
    // True stops the run at the next band.
    virtual bool cancelled() const = 0;
};

} // namespace tamdesk::report
