/*
 * Implements the word-processor filter. start takes the report font at 10 points as the base font
 * and sends paper and margins. newPage puts a page break before each exported page after the
 * first. endOfPage writes the first page's header and footer once when enabled, then that page's
 * body. Each band goes out line by line: changed tab sets are sent, vertical gaps become empty
 * lines in the base font, and each text gets tabsBefore tabs. Fonts go through fontChange so only
 * changes reach the sink, and every line ends with a newline. lastLine_ and currentFont_ restart
 * at every section and page.
 */
#include "export/WordProcessorFilter.h"

#include "report/ReportDefinition.h"
#include "report/Units.h"

#include <cmath>

namespace tamdesk::exporting {

namespace {

// currentFont_ is set to this at each section start, so text in exactly this font sends no font.
// The sink's own section font must therefore match it.
const report::FontSpec sectionFont{QStringLiteral("Times New Roman"), 10};

bool isSysData(const PageElem& elem)
{
    // An element without an item is never system data.
    return elem.item && elem.item->kind == report::ReportItem::Kind::SystemData;
}

} // namespace

WordProcessorFilter::WordProcessorFilter(std::unique_ptr<WordProcessorSink> sink, QString productName,
                                         QString extension, ExportTarget target, bool headerFooter,
                                         int firstPage, int lastPage, bool sysDataAsFields)
    : SinkFilter(*sink, std::move(productName), std::move(extension), std::move(target), headerFooter,
                 firstPage, lastPage),
      sink_(std::move(sink)), sysDataAsFields_(sysDataAsFields)
{
}

double WordProcessorFilter::lineHeight(const report::FontSpec& font)
{
    // Rounds the point size to whole design units before converting to inches. With 96 units per
    // inch, 10 points gives 13.33, rounded to 13, so 13/96 is about 0.135 inch.
    return std::round(font.pointSize * report::designUnitsPerInch / 72.0) / report::designUnitsPerInch;
}

int WordProcessorFilter::gapLines(const LayoutLine& previous, const LayoutLine& next, const report::FontSpec& baseFont)
{
    // The gap runs from the bottom of the previous line to the top of the next. Example: previous
    // at 1.0 with height 0.2 and next at 1.5 gives 0.3; divided by 0.135 that is 2.2, truncated to
    // 2 empty lines. Overlapping lines give 0.
    const double gap = next.y - previous.y - previous.height;
    return std::max(0, int(std::trunc(gap / lineHeight(baseFont))));
}

std::vector<int> WordProcessorFilter::tabsBefore(const LayoutLine& line, const TabSet& tabs)
{
    std::vector<int> result;
    // index carries over between elements, so each count is the stops passed since the previous
    // text's stop. Example, with stops A at the margin, B and C: a line A, C gives 0 tabs for A
    // and 2 for C, walking past A and B.
    int index = 0;
    for (size_t e = 0; e < line.elems.size(); ++e) {
        const PageElem& elem = line.elems[e];
        if (elem.kind != PageElem::Kind::Text) {
            result.push_back(-1);
            continue;
        }
        // A line whose first stop is not at the margin needs one tab to reach it.
        int count = e == 0 && !tabs.empty() && tabs.tab(0)->position != 0 ? 1 : 0;
        // Walk to the element's own stop; past the end of the set no further tabs are added.
        while (index < tabs.size() && tabs.tab(index)->item != elem.item) {
            ++count;
            ++index;
        }
        result.push_back(count);
    }
    return result;
}

void WordProcessorFilter::start(const report::ReportDefinition& report)
{
    SinkFilter::start(report);
    baseFont_ = report.font;
    // The base font is used for the gap lines and for their line height, whatever size the report
    // font has.
    baseFont_.pointSize = 10;
    const QMarginsF& m = report.page.margins;
    operation([&] {
        sink_->setPaperFormat(report.page);
        // The report's margins are converted to inches here; keeping them at least at the minimum
        // is the sink's job.
        sink_->setMargins(report::toInches(m.left()), report::toInches(m.right()), report::toInches(m.top()),
                          report::toInches(m.bottom()));
    });
}

void WordProcessorFilter::newPage(int pageNumber, int progressPercent)
{
    SinkFilter::newPage(pageNumber, progressPercent);
    const int page = layout().pageCounter();
    // Breaks go only before pages above firstPage and up to lastPage. With pages 2 to 4, breaks
    // come before 3 and 4.
    if (page > firstPage() && page <= lastPage() && !cancelled())
        operation([&] { sink_->insertPageBreak(); });
    // Forgetting the last line means no gap is measured between lines of different pages.
    lastLine_ = nullptr;
}

void WordProcessorFilter::endOfPage(int page)
{
    SinkFilter::endOfPage(page);
    // Header and footer come from the first exported page only and are written once.
    if (page == firstPage() && headerFooter()) {
        makeSection(DocSection::Header, layout().headerBand());
        makeSection(DocSection::Footer, layout().footerBand());
    }
    makeBody();
}

void WordProcessorFilter::makeSection(DocSection section, const LayoutBand& band)
{
    // The step is reported even for an empty band; an empty band opens no section in the document.
    if (events.beforeSection)
        events.beforeSection(section);
    if (band.lineCount() == 0)
        return;
    section_ = section;
    sink_->startSection(section);
    lastLine_ = nullptr;
    initCurrentFont();
    exportBand(band);
}

void WordProcessorFilter::makeBody()
{
    // Line counters restart per page because progress is within the page.
    linesDone_ = 0;
    totalLines_ = layout().detailLineCount();
    if (layout().pageCounter() == firstPage() && events.beforeSection)
        events.beforeSection(DocSection::Body);
    section_ = DocSection::Body;
    sink_->startSection(DocSection::Body);
    lastLine_ = nullptr;
    initCurrentFont();
    for (const LayoutBand& band : layout().detailBands())
        exportBand(band);
}

void WordProcessorFilter::initCurrentFont()
{
    currentFont_ = sectionFont;
    sink_->initCurrentFont();
}

const report::FontSpec* WordProcessorFilter::fontChange(const report::FontSpec& font)
{
    if (font == currentFont_)
        return nullptr;
    currentFont_ = font;
    // The returned pointer is the member itself, valid until the next font change.
    return &currentFont_;
}

void WordProcessorFilter::exportBand(const LayoutBand& band)
{
    const TabSet* previousTabs = nullptr;
    for (int i = 0; i < band.lineCount() && !cancelled(); ++i) {
        const LayoutLine& line = *band.line(i);
        const TabSet& tabs = *band.lineTabs(i);
        // Tab sets are compared by address, so two equal sets held in different objects are both
        // sent.
        if (&tabs != previousTabs) {
            previousTabs = &tabs;
            sink_->clearTabs();
            sink_->setTabs(tabs);
        }
        if (lastLine_) {
            const int empty = gapLines(*lastLine_, line, baseFont_);
            if (empty > 0)
                sink_->exportText(QString(empty, u'\n'), fontChange(baseFont_));
        }
        exportLine(line, tabs);
        lastLine_ = &line;
        // Progress is reported for the body only, every fifth line and on the last. For example, 5
        // of 40 lines gives lround(12.5), which is 13.
        if (events.pageProgress && section_ == DocSection::Body && (linesDone_ % 5 == 0 || linesDone_ == totalLines_))
            events.pageProgress(int(std::lround(linesDone_ * 100.0 / totalLines_)));
        keepResponsive();
    }
}

void WordProcessorFilter::exportLine(const LayoutLine& line, const TabSet& tabs)
{
    const std::vector<int> tabCounts = tabsBefore(line, tabs);
    for (size_t e = 0; e < line.elems.size(); ++e) {
        const PageElem& elem = line.elems[e];
        if (elem.kind == PageElem::Kind::Text)
            exportTextElem(elem, tabCounts[e]);
        else if (elem.shape == report::ShapeKind::HorizontalLine || elem.shape == report::ShapeKind::TopAndBottom)
            sink_->exportShape(elem);
    }
    // Each layout line ends with a newline even when it holds no text.
    sink_->exportText(QStringLiteral("\n"), nullptr);
    ++linesDone_;
}

void WordProcessorFilter::exportTextElem(const PageElem& elem, int tabs)
{
    const QString buffer(tabs, u'\t');
    const report::FontSpec* font = fontChange(elem.font);
    if (isSysData(elem)) {
        const report::SystemData kind = elem.item->system;
        const bool pageField = kind == report::SystemData::PageNumber || kind == report::SystemData::PageCount
                               || kind == report::SystemData::PageOfPages;
        // Page number, page count and page-of-pages items always become fields; date and time
        // items become fields only with sysDataAsFields_. The tabs and any font change are sent
        // first so the field lands on its stop in that font.
        if (pageField || sysDataAsFields_) {
            sink_->exportText(buffer, font);
            exportSysData(*elem.item);
            return;
        }
    }
    sink_->exportText(buffer + elem.text, font);
}

// The item's caption with its "%1" (and, for "page x of y", "%2") replaced by live fields.
void WordProcessorFilter::exportSysData(const report::ReportItem& item)
{
    using report::SystemData;
    // Example with a page-of-pages item and caption "Page %1 of %2": it writes "Page ", a
    // page-number field, " of ", a page-count field, then an empty tail.
    const QString& caption = item.caption;
    int from = 0;
    for (int at = caption.indexOf(u'%'); at >= 0 && at + 1 < caption.size(); at = caption.indexOf(u'%', at + 1)) {
        const QChar which = caption.at(at + 1);
        // A '%' followed by anything else, or ending the caption, stays in the text.
        if (which != u'1' && which != u'2')
            continue;
        sink_->exportText(caption.mid(from, at - from), nullptr);
        SystemData field = item.system;
        if (item.system == SystemData::PageOfPages)
            field = which == u'1' ? SystemData::PageNumber : SystemData::PageCount;
        sink_->exportSysData(field);
        // Skips the two-character marker.
        from = at + 2;
    }
    sink_->exportText(caption.mid(from), nullptr);
}

} // namespace tamdesk::exporting
