/*
 * Turns each laid-out page into export-filter calls. begin keeps the report because page items
 * carry only band and item ids, and these are resolved back to their design objects here. Every
 * item then becomes one textOut or shapeOut call between newPage and endPage.
 */
#include "report/FilterSink.h"

#include "report/ReportDefinition.h"

#include <QTextDocumentFragment>

namespace tamdesk::report {

void FilterSink::begin(const ReportDefinition& report)
{
    report_ = &report;
    filter_.start(report);
}

void FilterSink::page(Page&& page)
{
    filter_.newPage(page.number, page.progressPercent);
    for (const PageItem& item : page.items) {
        const Band* band = report_->bandById(item.band);
        const ReportItem* design = report_->itemById(item.band, item.item);
        switch (item.kind) {
        case PageItem::Kind::Text:
            filter_.textOut(TextOut{item.text, item.rect, item.origin, item.font,
                                    Qt::Alignment(item.alignment), band, design});
            break;
        case PageItem::Kind::RichText:
            // Rich text is reduced from its HTML to plain text and anchored at its box's top-left
            // corner, since no baseline was measured for it.
            filter_.textOut(TextOut{QTextDocumentFragment::fromHtml(item.text).toPlainText(),
                                    item.rect, item.rect.topLeft(), item.font,
                                    Qt::Alignment(item.alignment), band, design});
            break;
        case PageItem::Kind::Shape:
            filter_.shapeOut(ShapeOut{item.rect, item.shape, item.penWidth, band, design});
            break;
        case PageItem::Kind::Picture:
            break;
        }
        // A cancel seen here drops the page's remaining items and skips endPage for this page.
        if (filter_.cancelled())
            return;
    }
    filter_.endPage();
}

void FilterSink::end(bool completed)
{
    filter_.finish(completed);
}

} // namespace tamdesk::report
