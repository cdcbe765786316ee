#pragma once
// What the report engine prints on one page, rebuilt as something a word processor or a
// spreadsheet can take: the page's texts and shapes grouped into bands (one per run of a report
// band in print order, plus the page header and footer of page 1), each band into lines (elements
// whose tops lie within 0.025 inch of each other) sorted left to right, and each line given a set
// of tab stops taken from the text items of its report band that stand on the same design row.
#include "report/Band.h"
#include "report/ExportFilter.h"

#include <memory>
#include <vector>

namespace tamdesk::exporting {

// One text or shape as printed. Positions and sizes in inches from the page's top-left corner.
struct PageElem {
    enum class Kind { Text, Shape };
    Kind kind = Kind::Text;
    double x = 0;      // left edge, the sort key inside a line
    double height = 0;
    QString text;      // a text as printed
    report::FontSpec font;
    QRectF rect;       // a shape's frame, in inches
    report::ShapeKind shape = report::ShapeKind::HorizontalLine;
    double penWidth = 0; // a shape's pen, in inches
    const report::Band* band = nullptr;
    const report::ReportItem* item = nullptr;

    static PageElem fromText(const report::TextOut& text);
    static PageElem fromShape(const report::ShapeOut& shape);
};

// A tab stop taken from a text item of the band: at its left edge, right edge or centre after its
// alignment, in design units from the band's left edge.
struct Tab {
    const report::ReportItem* item = nullptr;
    Qt::Alignment alignment = Qt::AlignLeft;
    double position = 0;

    static Tab of(const report::ReportItem& item);
};

// Stops sorted by position; a stop at a position already taken is dropped.
class TabSet {
public:
    void insertSorted(const Tab& tab);
    const Tab* tab(int index) const;
    int size() const { return int(tabs_.size()); }
    bool empty() const { return tabs_.empty(); }
    const std::vector<Tab>& tabs() const { return tabs_; }

private:
    std::vector<Tab> tabs_;
};

// Elements whose tops lie together, sorted by x.
struct LayoutLine {
    double y = 0;       // top of the element that opened the line
    double height = 0;  // the tallest element's height
    bool hasGraphic = false;
    std::vector<PageElem> elems;

    // Same number of elements, printed by the same design items in the same order.
    bool isSameAs(const LayoutLine& other) const;
};

// The consecutive lines printed by one report band. Consecutive lines of one band design share one
// tab set object, so a writer can tell when the stops change by comparing pointers.
class LayoutBand {
public:
    static constexpr double lineThreshold = 0.025; // inch

    void insertPageElem(PageElem elem, double top);
    void buildLineTabs();

    int lineCount() const { return int(lines_.size()); }
    const LayoutLine* line(int index) const;
    const TabSet* lineTabs(int index) const;
    // The report band of the band's first element; null while the band has no lines.
    const report::Band* reportBand() const;

private:
    std::vector<LayoutLine> lines_;
    std::vector<std::shared_ptr<const TabSet>> lineTabs_;
};

class PageLayout {
public:
    // With headerFooter on, page header and page footer texts of page 1 are kept in their own bands
    // (and those of later pages dropped); otherwise they are detail bands like any other.
    PageLayout(bool headerFooter, int firstPage);

    void startNewPage();
    void endPage();
    void insertPageElem(PageElem elem, double top);

    int pageCounter() const { return pageCounter_; }
    bool headerFooter() const { return headerFooter_; }
    const LayoutBand& headerBand() const { return header_; }
    const LayoutBand& footerBand() const { return footer_; }
    const std::vector<LayoutBand>& detailBands() const { return detailBands_; }
    int detailLineCount() const;

private:
    bool headerFooter_;
    int firstPage_;
    int pageCounter_ = 0;
    LayoutBand header_;
    LayoutBand footer_;
    std::vector<LayoutBand> detailBands_;
    const report::Band* lastBand_ = nullptr;
};

} // namespace tamdesk::exporting
