#pragma once
// LibreOffice headless as the independent reader of exported files: converts them with a profile
// folder of its own (so tests run in parallel), reads a flat OpenDocument spreadsheet's grid with
// each cell's type, value and formula, and a flat OpenDocument text's paragraphs with their page
// breaks and tab stops.
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace tamdesk::exporting::test {

// Converts `files` into `outFolder` as `format` ("fods", "txt:Text (encoded):UTF8") in one run;
// returns the converted files' paths, in the order given. Fails the test when LibreOffice fails.
QStringList convertWithLibreOffice(const QStringList& files, const QString& format, const QString& extension,
                                   const QString& outFolder);

struct SheetCell {
    QString type;    // office:value-type: "string", "float", "date", ... (empty: an empty cell)
    QString value;   // office:value or office:date-value
    QString text;    // what the cell shows
    QString formula; // table:formula, empty when none
};

// The first sheet's rows, each without its trailing empty cells; trailing empty rows dropped.
std::vector<std::vector<SheetCell>> readFlatSpreadsheet(const QString& fodsPath);

// The displayed texts of a grid, row by row.
std::vector<QStringList> textsOf(const std::vector<std::vector<SheetCell>>& grid);

// "6.5in", "2.54cm", "72pt" in inches.
double lengthInInches(QStringView length);

struct TabStop {
    double position = 0; // inches from the paragraph's indent
    QString type;        // "left", "right", "center"
};

struct DocParagraph {
    QString text;
    bool pageBreakBefore = false;
    std::vector<TabStop> tabStops;
};

// The paragraphs of the document's body, each with what its paragraph style (and the styles it
// inherits from) gives it.
std::vector<DocParagraph> readFlatDocument(const QString& fodtPath);

// What a flat OpenDocument text says of its look: the runs of text of its body and of its page
// header, each with the text properties its paragraph and span styles give it ("fo:font-weight",
// "fo:font-size", "style:font-name", ...), and the page layout's properties ("fo:page-width",
// "fo:margin-left", "style:print-orientation", ...), and the lines drawn.
struct TextRun {
    QString text;
    std::map<QString, QString> properties;
};
struct DocumentLook {
    std::vector<TextRun> body;
    std::vector<TextRun> header;
    std::map<QString, QString> pageLayout;
    std::vector<double> lines; // the length of each line drawn, in inches
};
DocumentLook readDocumentLook(const QString& fodtPath);

} // namespace tamdesk::exporting::test
