/*
 * Implements the spreadsheet filter. start resets the running row to 1. Each endOfPage lets the
 * base filter finish the page, reports the Body step once on the first page, and then writes that
 * page's detail bands. makePage skips bands whose report band type is not in the chosen set. For
 * every other line it maps text elements to columns with columnsOf and writes each non-empty text
 * at the running row, which carries on from page to page. finish fits the column widths only when
 * the export completed and was not cancelled, then hands over to the base filter.
 */
#include "export/SpreadsheetFilter.h"

#include <cmath>

namespace tamdesk::exporting {

SpreadsheetFilter::SpreadsheetFilter(std::unique_ptr<SpreadsheetSink> sink, QString productName,
                                     QString extension, ExportTarget target, int firstPage, int lastPage,
                                     BandSet bands, bool spaceBands)
    : SinkFilter(*sink, std::move(productName), std::move(extension), std::move(target), true, firstPage,
                 lastPage),
      sink_(std::move(sink)), bands_(std::move(bands)), spaceBands_(spaceBands)
{
}

// The search for each text's stop starts at the previous text's stop, so stops are matched left to
// right and an earlier stop is never chosen again. When no stop is found, index stays put for the
// next text. Example, with stops for items A, B and C: a line A, C gives columns 1 and 3, leaving
// column 2 empty; a following text Y with no stop gets column 4.
std::vector<int> SpreadsheetFilter::columnsOf(const LayoutLine& line, const TabSet& tabs)
{
    std::vector<int> columns;
    int index = 0;
    int lastColumn = 0;
    for (const PageElem& elem : line.elems) {
        if (elem.kind != PageElem::Kind::Text) {
            // Zero marks a non-text element; makePage writes no cell for it.
            columns.push_back(0);
            continue;
        }
        int search = index;
        while (search < tabs.size() && tabs.tab(search)->item != elem.item)
            ++search;
        if (search < tabs.size()) {
            index = search;
            lastColumn = index + 1;
        } else {
            ++lastColumn;
        }
        columns.push_back(lastColumn);
    }
    return columns;
}

void SpreadsheetFilter::start(const report::ReportDefinition& report)
{
    SinkFilter::start(report);
    row_ = 1;
}

void SpreadsheetFilter::endOfPage(int page)
{
    SinkFilter::endOfPage(page);
    if (page == firstPage() && events.beforeSection)
        events.beforeSection(DocSection::Body);
    makePage();
}

bool SpreadsheetFilter::exported(const LayoutBand& band) const
{
    const report::Band* reportBand = band.reportBand();
    // A layout band without a report band is never exported.
    return reportBand && bands_.count(reportBand->type());
}

void SpreadsheetFilter::makePage()
{
    int linesDone = 0;
    const int totalLines = layout().detailLineCount();
    for (const LayoutBand& band : layout().detailBands()) {
        if (!exported(band))
            continue;
        // Cancellation is checked between lines, so a cancelled export stops after the current
        // line.
        for (int i = 0; i < band.lineCount() && !cancelled(); ++i) {
            const LayoutLine& line = *band.line(i);
            const std::vector<int> columns = columnsOf(line, *band.lineTabs(i));
            for (size_t e = 0; e < line.elems.size(); ++e)
                if (columns[e] > 0 && !line.elems[e].text.isEmpty())
                    sink_->setCellValue(row_, columns[e], line.elems[e].text);
            // The row advances even when the line wrote no cell, so an empty layout line stays an
            // empty row.
            ++row_;
            ++linesDone;
            // Progress is reported every fifth line. For example, 10 lines done of 40 gives 25.
            if (events.pageProgress && linesDone % 5 == 0)
                events.pageProgress(int(std::lround(linesDone * 100.0 / totalLines)));
            keepResponsive();
        }
        // With spaceBands, each exported band is followed by one blank row.
        if (spaceBands_)
            ++row_;
    }
}

void SpreadsheetFilter::finish(bool completed)
{
    // Widths are fitted only for a finished, uncancelled export; a failed or cancelled one goes
    // straight to the base filter.
    if (completed && !cancelled())
        operation([&] { sink_->setColumnsWidth(); });
    SinkFilter::finish(completed);
}

} // namespace tamdesk::exporting
