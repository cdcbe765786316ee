#pragma once
// Writes the page model into a word-processor document as running text: one line per layout line,
// tabs in front of each text so that it lands on its label's stop, stops reset whenever the line
// layout changes, fonts sent only when they change, vertical gaps turned into empty lines, a page
// break before every exported page but the first, and the page header and footer of page 1 written
// once into the document's header and footer.
#include "export/SinkFilter.h"

#include <memory>

namespace tamdesk::exporting {

class WordProcessorFilter : public SinkFilter {
public:
    // sysDataAsFields: date and time items become live fields instead of the printed text (page
    // numbers and counts are always fields).
    WordProcessorFilter(std::unique_ptr<WordProcessorSink> sink, QString productName, QString extension,
                        ExportTarget target, bool headerFooter, int firstPage, int lastPage,
                        bool sysDataAsFields);

    void start(const report::ReportDefinition& report) override;
    void newPage(int pageNumber, int progressPercent) override;

    // The height of one empty line of the base font, in inches (a 10-point font is 13 pixels of 96).
    static double lineHeight(const report::FontSpec& font);
    // Empty lines that fill the gap between two lines.
    static int gapLines(const LayoutLine& previous, const LayoutLine& next, const report::FontSpec& baseFont);
    // The tabs before each text element of a line (-1 for other elements).
    static std::vector<int> tabsBefore(const LayoutLine& line, const TabSet& tabs);

protected:
    void endOfPage(int page) override;

private:
    void makeSection(DocSection section, const LayoutBand& band);
    void makeBody();
    void exportBand(const LayoutBand& band);
    void exportLine(const LayoutLine& line, const TabSet& tabs);
    void exportTextElem(const PageElem& elem, int tabs);
    void exportSysData(const report::ReportItem& item);
    void initCurrentFont();
    const report::FontSpec* fontChange(const report::FontSpec& font);

    std::unique_ptr<WordProcessorSink> sink_;
    bool sysDataAsFields_;
    DocSection section_ = DocSection::Body;
    report::FontSpec baseFont_;
    report::FontSpec currentFont_;
    const LayoutLine* lastLine_ = nullptr;
    int linesDone_ = 0;
    int totalLines_ = 0;
};

} // namespace tamdesk::exporting
