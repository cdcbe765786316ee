#pragma once
// Writes the lines of the chosen band kinds into a worksheet: one row per layout line, one column
// per tab stop of the line's set, rows running on from page to page, with an optional empty row
// after each run of one band. Page headers, page footers and shapes are not exported.
#include "export/SinkFilter.h"

#include <memory>
#include <set>

namespace tamdesk::exporting {

// The band kinds a spreadsheet export may take: detail, sub-detail and group footer.
using BandSet = std::set<report::BandType>;

class SpreadsheetFilter : public SinkFilter {
public:
    SpreadsheetFilter(std::unique_ptr<SpreadsheetSink> sink, QString productName, QString extension,
                      ExportTarget target, int firstPage, int lastPage, BandSet bands, bool spaceBands);

    void start(const report::ReportDefinition& report) override;
    void shapeOut(const report::ShapeOut&) override {}
    void finish(bool completed) override;

    // The 1-based column of each text element of a line (0 for other elements). A text whose item
    // has no stop left in the set goes to the column after the last one used, so nothing is lost.
    static std::vector<int> columnsOf(const LayoutLine& line, const TabSet& tabs);

protected:
    void endOfPage(int page) override;

private:
    bool exported(const LayoutBand& band) const;
    void makePage();

    std::unique_ptr<SpreadsheetSink> sink_;
    BandSet bands_;
    bool spaceBands_;
    int row_ = 1;
};

} // namespace tamdesk::exporting
