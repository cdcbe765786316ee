/*
 * Builds the page model for export. Each printed text or shape becomes a PageElem measured in
 * inches. PageLayout routes each element to the header, the footer or a detail band, and each
 * LayoutBand groups its elements into lines by top edge, ordered left to right. At the end of a
 * page, buildLineTabs gives every line a sorted set of tab stops taken from the report items'
 * design geometry. Calls must go startNewPage, then insertPageElem for each element, then endPage,
 * before the bands are read.
 */
#include "export/PageLayout.h"

#include "report/Units.h"

#include <algorithm>

namespace tamdesk::exporting {

PageElem PageElem::fromText(const report::TextOut& text)
{
    PageElem elem;
    elem.kind = Kind::Text;
    elem.x = report::toInches(text.rect.left());
    // Only x and height are kept. The top edge chooses the line and is passed in separately.
    elem.height = report::toInches(text.rect.height());
    elem.text = text.text;
    elem.font = text.font;
    elem.band = text.band;
    elem.item = text.item;
    return elem;
}

PageElem PageElem::fromShape(const report::ShapeOut& shape)
{
    PageElem elem;
    elem.kind = Kind::Shape;
    const QRectF& r = shape.rect;
    elem.rect = QRectF(report::toInches(r.left()), report::toInches(r.top()), report::toInches(r.width()),
                       report::toInches(r.height()));
    elem.x = elem.rect.left();
    elem.height = elem.rect.height();
    elem.shape = shape.shape;
    elem.penWidth = report::toInches(shape.penWidth);
    elem.band = shape.band;
    elem.item = shape.item;
    return elem;
}

Tab Tab::of(const report::ReportItem& item)
{
    const QRectF& g = item.geometry;
    const Qt::Alignment horizontal = item.alignment & Qt::AlignHorizontal_Mask;
    // The stop follows the item's alignment: the right edge for right-aligned, the centre for
    // centred, and the left edge otherwise. For example, a centred item at left 100, width 40
    // stops at 120.
    if (horizontal & Qt::AlignRight)
        return Tab{&item, Qt::AlignRight, g.right()};
    if (horizontal & Qt::AlignHCenter)
        return Tab{&item, Qt::AlignHCenter, g.left() + g.width() / 2};
    return Tab{&item, Qt::AlignLeft, g.left()};
}

void TabSet::insertSorted(const Tab& tab)
{
    // Stops arrive mostly left to right: scan from the end.
    auto at = tabs_.end();
    // At an equal position the loop returns, so the first tab at a position is kept and later ones
    // are dropped.
    while (at != tabs_.begin() && (at - 1)->position >= tab.position) {
        if ((at - 1)->position == tab.position)
            return;
        --at;
    }
    tabs_.insert(at, tab);
}

const Tab* TabSet::tab(int index) const
{
    // An index out of range gives null.
    return index >= 0 && index < size() ? &tabs_[size_t(index)] : nullptr;
}

bool LayoutLine::isSameAs(const LayoutLine& other) const
{
    // Lines match when they hold the same report items in the same order and number; the printed
    // text may differ.
    return std::equal(elems.begin(), elems.end(), other.elems.begin(), other.elems.end(),
                      [](const PageElem& a, const PageElem& b) { return a.item == b.item; });
}

void LayoutBand::insertPageElem(PageElem elem, double top)
{
    // The engine prints mostly top to bottom: scan from the last line back to the first one lying
    // clearly above the element; the candidate is the line after it.
    auto candidate = lines_.end();
    // An element joins a line whose y is within lineThreshold of its top, in either direction.
    // Otherwise a new line is inserted at the spot that keeps the lines sorted by y. A line's y
    // stays the top of the element that created it.
    while (candidate != lines_.begin() && !((candidate - 1)->y + lineThreshold < top))
        --candidate;
    if (candidate == lines_.end() || candidate->y - top > lineThreshold) {
        LayoutLine line;
        line.y = top;
        candidate = lines_.insert(candidate, std::move(line));
    }
    LayoutLine& line = *candidate;
    // After the last element lying to its left; an element at the same x goes before those there.
    auto at = line.elems.end();
    while (at != line.elems.begin() && !((at - 1)->x < elem.x))
        --at;
    // A line is as tall as its tallest element, and is marked when any of its elements is a shape.
    line.height = std::max(line.height, elem.height);
    line.hasGraphic = line.hasGraphic || elem.kind == PageElem::Kind::Shape;
    line.elems.insert(at, std::move(elem));
}

void LayoutBand::buildLineTabs()
{
    lineTabs_.clear();
    for (size_t i = 0; i < lines_.size(); ++i) {
        const LayoutLine& line = lines_[i];
        // A line with the same items as the one before shares that line's TabSet pointer; an empty
        // previous set is not shared.
        if (i > 0 && !lineTabs_.back()->empty() && line.isSameAs(lines_[i - 1])) {
            lineTabs_.push_back(lineTabs_.back());
            continue;
        }
        auto tabs = std::make_shared<TabSet>();
        const auto first = std::find_if(line.elems.begin(), line.elems.end(),
                                        [](const PageElem& e) { return e.kind == PageElem::Kind::Text; });
        if (first != line.elems.end()) {
            // Stops come from design geometry, not from where the text printed, so a column keeps
            // the same stop on every line.
            const double reference = first->item->geometry.top();
            for (auto e = first; e != line.elems.end(); ++e)
                if (e->kind == PageElem::Kind::Text)
                    tabs->insertSorted(Tab::of(*e->item));
            // Every text item of the same design row gets its stop, even one that printed nothing,
            // so that a column stays a column from line to line.
            for (const auto& item : first->band->items())
                if (item->isText() && item->geometry.top() == reference)
                    tabs->insertSorted(Tab::of(*item));
        }
        // A line of shapes only gets an empty set, which keeps lineTabs_ index-aligned with
        // lines_.
        lineTabs_.push_back(std::move(tabs));
    }
}

const LayoutLine* LayoutBand::line(int index) const
{
    return index >= 0 && index < lineCount() ? &lines_[size_t(index)] : nullptr;
}

const TabSet* LayoutBand::lineTabs(int index) const
{
    return index >= 0 && index < int(lineTabs_.size()) ? lineTabs_[size_t(index)].get() : nullptr;
}

const report::Band* LayoutBand::reportBand() const
{
    // Lines are only ever created together with an element, so the first line always has a front
    // element; a band without lines gives null.
    return lines_.empty() ? nullptr : lines_.front().elems.front().band;
}

PageLayout::PageLayout(bool headerFooter, int firstPage)
    : headerFooter_(headerFooter), firstPage_(firstPage)
{
}

void PageLayout::startNewPage()
{
    detailBands_.clear();
    // Detail bands last one page; the header and footer persist across pages.
    lastBand_ = nullptr;
    ++pageCounter_;
}

void PageLayout::insertPageElem(PageElem elem, double top)
{
    const report::BandType type = elem.band->type();
    if (headerFooter_ && (type == report::BandType::PageHeader || type == report::BandType::PageFooter)) {
        // Header and footer come from page 1 only, whatever the range exported.
        if (pageCounter_ == 1)
            (type == report::BandType::PageHeader ? header_ : footer_).insertPageElem(std::move(elem), top);
        return;
    }
    // Consecutive elements from the same band share one LayoutBand, even over several prints of
    // that band; going back to an earlier band starts a new one.
    if (!lastBand_ || elem.band != lastBand_) {
        detailBands_.emplace_back();
        lastBand_ = elem.band;
    }
    detailBands_.back().insertPageElem(std::move(elem), top);
}

void PageLayout::endPage()
{
    // Header and footer tabs are built once, at the first page of the range. By then page 1 has
    // filled them, because it is always collected first.
    const bool headerPage = pageCounter_ == firstPage_ && headerFooter_;
    if (headerPage)
        header_.buildLineTabs();
    for (LayoutBand& band : detailBands_)
        band.buildLineTabs();
    if (headerPage)
        footer_.buildLineTabs();
}

int PageLayout::detailLineCount() const
{
    int count = 0;
    // Sums the lines of this page's detail bands only; header and footer lines are not counted.
    for (const LayoutBand& band : detailBands_)
        count += band.lineCount();
    return count;
}

} // namespace tamdesk::exporting
