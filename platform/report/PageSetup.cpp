/*
 * Turns a report's paper choice into sizes: the page and its printable area in design units for
 * layout, and a QPageLayout for the printer or PDF writer. Both begin from the portrait paper,
 * which landscape then turns.
 */
#include "report/PageSetup.h"

#include "report/Units.h"

#include <QPageSize>
#include <QRectF>

namespace tamdesk::report {

namespace {
QSizeF portraitInches(const PageSetup& setup)
{
    switch (setup.paper) {
    case PageSetup::Paper::Letter: return {8.5, 11.0};
    case PageSetup::Paper::Legal: return {8.5, 14.0};
    case PageSetup::Paper::Custom: break;
    }
    return setup.customInches;
}

QPageSize pageSizeOf(const PageSetup& setup)
{
    switch (setup.paper) {
    case PageSetup::Paper::Letter: return QPageSize(QPageSize::Letter);
    case PageSetup::Paper::Legal: return QPageSize(QPageSize::Legal);
    case PageSetup::Paper::Custom: break;
    }
    // An exact match keeps Qt from snapping a custom size to the nearest standard paper.
    return QPageSize(setup.customInches, QPageSize::Inch, QString(), QPageSize::ExactMatch);
}
} // namespace

QSizeF PageSetup::pageSize() const
{
    const QSizeF in = portraitInches(*this);
    // Letter, 8.5 by 11 inches, becomes 816 by 1056 design units at 96 per inch; landscape turns
    // it to 1056 by 816.
    const QSizeF designed(inches(in.width()), inches(in.height()));
    return orientation == QPageLayout::Landscape ? designed.transposed() : designed;
}

QRectF PageSetup::printableRect() const
{
    return QRectF(QPointF(0, 0), pageSize()).marginsRemoved(margins);
}

QPageLayout PageSetup::pageLayout() const
{
    // The paper stays portrait here and the orientation goes in beside it, so Qt itself turns the
    // paper for landscape.
    return QPageLayout(pageSizeOf(*this), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

} // namespace tamdesk::report
