/*
 * Paints one page of the page model on white at a zoom, and resizes itself on each page or zoom
 * change to the page size scaled by zoom and screen DPI, so that a scroll area can hold it whole.
 */
#include "preview/PageView.h"

#include "report/PagePainter.h"

#include <QPainter>

namespace tamdesk::report {

PageView::PageView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PageView"));
}

void PageView::setPage(Page page)
{
    page_ = std::move(page);
    resize(sizeHint());
    update();
}

void PageView::setZoom(double zoom)
{
    zoom_ = zoom;
    resize(sizeHint());
    update();
}

QSize PageView::sizeHint() const
{
    // Page sizes are in units of 96 per inch, so zoom 1.5 on a 144-dpi screen gives 1.5 × 144 / 96
    // = 2.25 pixels per unit.
    const double scale = zoom_ * logicalDpiX() / 96.0;
    return (page_.size * scale).toSize();
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(rect(), Qt::white);
    // Uses the same scale as sizeHint, so the painted page fills the widget exactly.
    PagePainter::paint(painter, page_, logicalDpiY(), zoom_ * logicalDpiX() / 96.0);
}

} // namespace tamdesk::report
