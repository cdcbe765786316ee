#pragma once
// The sinks: what writes a document file for an export filter. A word-processor sink takes running
// text with fonts, tab stops, page breaks, fields and lines; a spreadsheet sink takes cells by row
// and column. Each product of the export dialog is a filter family with one sink; a new file format
// is a new sink of one of the two kinds.
#include "export/PageLayout.h"
#include "report/PageSetup.h"
#include "report/ReportItem.h"

#include <QString>

namespace tamdesk::exporting {

enum class DocSection { Header, Body, Footer };

// The life of every sink: a new document written to a path, then either closed (the file at the
// path is complete) or discarded (whatever was written is dropped). Failures throw.
class DocumentSink {
public:
    virtual ~DocumentSink() = default;
    virtual void newDocument(const QString& path) = 0;
    virtual void closeDocument() = 0;
    // Must not throw: it runs on the way out of a cancelled or failed export.
    virtual void discardDocument() noexcept = 0;
};

class WordProcessorSink : public DocumentSink {
public:
    // The smallest margins a word processor prints, in inches: left, right, top, bottom. A sink
    // keeps the report's margins but never goes below these.
    static constexpr double minimumMargins[4] = {0.25, 0.2, 0.25, 0.17};

    virtual void setPaperFormat(const report::PageSetup& page) = 0;
    virtual void setMargins(double left, double right, double top, double bottom) = 0; // inches
    // Where the following text goes; every section is written once, header and footer first.
    virtual void startSection(DocSection section) = 0;
    // The font in force at a section start, before any text gives its own.
    virtual void initCurrentFont() = 0;
    // Text with tabs (9) and line ends (10); a font when it changes, null to keep the current one.
    virtual void exportText(const QString& text, const report::FontSpec* font) = 0;
    virtual void clearTabs() = 0;
    virtual void setTabs(const TabSet& tabs) = 0;
    virtual void insertPageBreak() = 0;
    // A live field: page number, page count, date or time.
    virtual void exportSysData(report::SystemData kind) = 0;
    // A horizontal line or a top-and-bottom pair of lines, in inches on the page.
    virtual void exportShape(const PageElem& shape) = 0;
};

class SpreadsheetSink : public DocumentSink {
public:
    // 1-based row and column; rows arrive in ascending order, columns ascending within a row.
    virtual void setCellValue(int row, int column, const QString& text) = 0;
    // Fits the column widths to what was written; called once, before closing.
    virtual void setColumnsWidth() = 0;
};

} // namespace tamdesk::exporting
