#pragma once
// Paper of a report: Letter, Legal or a custom size in inches, its orientation and margins. Sizes
// are given in design units (96 per inch) as the page is seen once turned.
#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>

namespace tamdesk::report {

struct PageSetup {
    enum class Paper { Letter, Legal, Custom };
    Paper paper = Paper::Letter;
    QSizeF customInches{8.5, 11.0}; // width x height as designed (portrait), for Custom paper
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins; // design units

    // The page as printed (landscape swaps width and height), in design units.
    QSizeF pageSize() const;
    // The area inside the margins, in design units, relative to the page's top-left corner.
    QRectF printableRect() const;
    // The layout for a printer or PDF writer: the paper and orientation, no margins (the report
    // places everything itself from the paper's corner).
    QPageLayout pageLayout() const;
};

} // namespace tamdesk::report
