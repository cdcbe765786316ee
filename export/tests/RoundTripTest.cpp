// The synthetic report exported by every product of the export dialog (.xlsx, .ods, .docx, .rtf)
// and read back by LibreOffice: the grid and the lines are the report's, amounts are numeric
// cells, dates are date cells, no cell is a formula, a page range exports only its pages, the
// band choice drops the unchecked bands, and documents keep their tab stops and page breaks.
#include "LibreOffice.h"
#include "SyntheticReport.h"

#include "core/Money.h"
#include "core/MoneyMetaType.h"
#include "export/DocxSink.h"
#include "export/OdsSink.h"
#include "export/Products.h"
#include "export/RtfSink.h"
#include "export/XlsxSink.h"
#include "l10n/Language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <cmath>
#include <stdexcept>
#include <tuple>

using namespace tamdesk;
using namespace tamdesk::exporting;
using namespace tamdesk::exporting::test;
using report::BandType;

namespace {

const Product& product(const QString& name)
{
    for (const Product& p : products())
        if (p.name == name)
            return p;
    throw std::invalid_argument(name.toStdString());
}

// The product's file of the synthetic report's pages `first` to `last`, as the dialog makes it.
QString exportReport(SyntheticReport& synthetic, const QString& productName, const QString& folder,
                     const QString& baseName, int first, int last, const BandSet& bands = {})
{
    const Product& p = product(productName);
    const QString path = QDir(folder).filePath(baseName + u'.' + p.extension);
    const auto filter = p.makeFilter(FilterOptions{ExportTarget{path, false}, first, last, bands, false});
    filter->loadSink();
    EXPECT_EQ(runExportFilter(synthetic.report, *filter).result.status, report::RunStatus::Completed);
    return path;
}

// With TAMDESK_SNAPSHOT_DIR set, the exported files are kept there, to be looked at.
void keep(const QString& path)
{
    const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR");
    if (!snapshots.isEmpty())
        QFile::copy(path, QDir(snapshots).filePath(QFileInfo(path).fileName()));
}

std::vector<QStringList> printedLines(const std::vector<std::vector<PrintedLine>>& pages, int first, int last,
                                      const std::set<BandType>& bands)
{
    std::vector<QStringList> lines;
    for (int page = first; page <= last && page <= int(pages.size()); ++page)
        for (const PrintedLine& line : pages[size_t(page - 1)])
            if (bands.count(line.band))
                lines.push_back(line.texts);
    return lines;
}

// The spreadsheet products, by name.
class WorkbookRoundTrip : public testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Products, WorkbookRoundTrip, testing::Values("Excel", "Quattro Pro"));

TEST_P(WorkbookRoundTrip, HoldsTheReportsGridWithTypedCellsAndNoFormula)
{
    SyntheticReport synthetic;
    const auto pages = printedPages(synthetic.report);
    ASSERT_EQ(pages.size(), 4u);
    QTemporaryDir folder;
    const QString all = exportReport(synthetic, GetParam(), folder.path(), QStringLiteral("all"), 1, INT_MAX,
                                     {BandType::Detail, BandType::GroupFooter});
    const QString range = exportReport(synthetic, GetParam(), folder.path(), QStringLiteral("range"), 2, 3,
                                       {BandType::Detail});
    keep(all);
    const QStringList read = convertWithLibreOffice({all, range}, QStringLiteral("fods"), QStringLiteral("fods"),
                                                    folder.filePath(QStringLiteral("read")));

    const auto grid = readFlatSpreadsheet(read[0]);
    EXPECT_EQ(textsOf(grid), printedLines(pages, 1, 4, {BandType::Detail, BandType::GroupFooter}));
    int amounts = 0;
    for (const auto& row : grid) {
        for (const SheetCell& cell : row)
            EXPECT_TRUE(cell.formula.isEmpty()) << cell.text.toStdString();
        if (row.size() == 4 && row[1].text != QStringLiteral("Total")) { // a detail row
            EXPECT_EQ(row[0].type, QStringLiteral("string")) << row[0].text.toStdString(); // 00001 keeps its zeros
            EXPECT_EQ(row[2].type, QStringLiteral("date")) << row[2].text.toStdString();
            EXPECT_EQ(row[3].type, QStringLiteral("float")) << row[3].text.toStdString();
            ++amounts;
        }
    }
    EXPECT_EQ(amounts, 120);
    // Row 7 of the data: "=SUM(A1:A2)" is a text; amounts hold the value as printed (-3,135.8031
    // printed with two decimals), negatives and positives alike.
    const auto& seventh = grid[6];
    ASSERT_EQ(seventh.size(), 4u);
    EXPECT_EQ(seventh[1].type, QStringLiteral("string"));
    EXPECT_EQ(seventh[1].text, QStringLiteral("=SUM(A1:A2)"));
    EXPECT_EQ(seventh[2].value, QStringLiteral("2026-01-08"));
    EXPECT_DOUBLE_EQ(seventh[3].value.toDouble(), -3135.80);
    const auto& ninth = grid[8];
    EXPECT_DOUBLE_EQ(ninth[3].value.toDouble(), 2888.89);
    EXPECT_EQ(ninth[3].text, QStringLiteral("2,888.89"));

    EXPECT_EQ(textsOf(readFlatSpreadsheet(read[1])), printedLines(pages, 2, 3, {BandType::Detail}));
}

std::vector<QStringList> documentLines(const QString& textPath)
{
    QFile file(textPath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<QStringList> lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF)).split(u'\n')) {
        QStringList texts;
        for (const QString& text : line.split(u'\t'))
            if (!text.trimmed().isEmpty())
                texts << text.trimmed();
        if (!texts.isEmpty())
            lines.push_back(texts);
    }
    return lines;
}

// The spreadsheet file formats, each a sink made with given regional formats.
struct SheetFormat {
    const char* extension;
    std::function<std::unique_ptr<SpreadsheetSink>(l10n::FormatSettings)> makeSink;
};

void PrintTo(const SheetFormat& format, std::ostream* out)
{
    *out << format.extension;
}

class SheetFormatRoundTrip : public testing::TestWithParam<SheetFormat> {};

INSTANTIATE_TEST_SUITE_P(
    Formats, SheetFormatRoundTrip,
    testing::Values(SheetFormat{"xlsx", [](l10n::FormatSettings f) { return std::make_unique<XlsxSink>(std::move(f)); }},
                    SheetFormat{"ods", [](l10n::FormatSettings f) { return std::make_unique<OdsSink>(std::move(f)); }}),
    [](const testing::TestParamInfo<SheetFormat>& info) { return std::string(info.param.extension); });

// Amounts in each shape the regional settings print them (symbol before or after, parentheses,
// French separators) and dates in another short date format are numbers and dates that show as
// printed (LibreOffice shows them with its own separators); texts keep XML's own characters and
// characters beyond the basic plane.
TEST_P(SheetFormatRoundTrip, AmountsAndDatesInEveryPrintedShapeShowAsPrinted)
{
    l10n::FormatSettings english = l10n::canadianEnglish().formats;
    l10n::FormatSettings french = l10n::canadianFrench().formats;
    french.decimalSeparator = u',';
    french.thousandSeparator = u' ';
    french.shortDateFormat = QStringLiteral("YYYY-MM-DD");
    french.dateSeparator = u'-';
    struct Case {
        const char* text;
        const char* type;
        const char* value;
        const char* shown;
    };
    const std::vector<Case> englishCases{
        {"$1,234.56", "float", "1234.56", "$1,234.56"},     {"(1,234.50)", "float", "-1234.5", "(1,234.50)"},
        {"($12.00)", "float", "-12", "($12.00)"},           {"-3,135.80", "float", "-3135.8", "-3,135.80"},
        {"05/01/2026", "date", "2026-01-05", "05/01/2026"}, {"00123", "string", "", "00123"},
        {"R&D <Q1> \"été\" \U0001F600", "string", "", "R&D <Q1> \"été\" \U0001F600"},
    };
    const std::vector<Case> frenchCases{
        {"1 234,56 $", "float", "1234.56", "1,234.56 $"},
        {"(12,00 $)", "float", "-12", "(12.00 $)"},
        {"2026-01-05", "date", "2026-01-05", "2026-01-05"},
    };
    QTemporaryDir folder;
    QStringList files;
    for (const auto& [name, formats, cases] :
         {std::tuple{"english", english, englishCases}, std::tuple{"french", french, frenchCases}}) {
        files << folder.filePath(QString::fromLatin1(name) + u'.' + QString::fromLatin1(GetParam().extension));
        auto sink = GetParam().makeSink(formats);
        sink->newDocument(files.back());
        for (size_t i = 0; i < cases.size(); ++i)
            sink->setCellValue(int(i) + 1, 2, QString::fromUtf8(cases[i].text));
        sink->setColumnsWidth();
        sink->closeDocument();
    }
    const QStringList read = convertWithLibreOffice(files, QStringLiteral("fods"), QStringLiteral("fods"),
                                                    folder.filePath(QStringLiteral("read")));
    for (int f = 0; f < 2; ++f) {
        const auto& cases = f == 0 ? englishCases : frenchCases;
        const auto grid = readFlatSpreadsheet(read[f]);
        ASSERT_EQ(grid.size(), cases.size()) << read[f].toStdString();
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].text);
            ASSERT_EQ(grid[i].size(), 2u); // the cell stays in its column
            const SheetCell& cell = grid[i][1];
            EXPECT_EQ(cell.type, QString::fromLatin1(cases[i].type));
            if (cell.type == u"float")
                EXPECT_DOUBLE_EQ(cell.value.toDouble(), QString::fromLatin1(cases[i].value).toDouble());
            else
                EXPECT_EQ(cell.value, QString::fromLatin1(cases[i].value));
            EXPECT_EQ(cell.text, QString::fromUtf8(cases[i].shown));
        }
    }
}

// The word-processor products, by name.
class DocumentRoundTrip : public testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Products, DocumentRoundTrip, testing::Values("Word", "WordPerfect"));

TEST_P(DocumentRoundTrip, HoldsTheReportsLinesInItsBody)
{
    SyntheticReport synthetic;
    const auto pages = printedPages(synthetic.report);
    QTemporaryDir folder;
    const QString all = exportReport(synthetic, GetParam(), folder.path(), QStringLiteral("all"), 1, INT_MAX);
    const QString range = exportReport(synthetic, GetParam(), folder.path(), QStringLiteral("range"), 2, 3);
    keep(all);
    const QStringList read = convertWithLibreOffice({all, range}, QStringLiteral("txt:Text (encoded):UTF8"),
                                                    QStringLiteral("txt"), folder.filePath(QStringLiteral("read")));
    const std::set<BandType> body{BandType::GroupHeader, BandType::Detail, BandType::GroupFooter, BandType::Summary};
    EXPECT_EQ(documentLines(read[0]), printedLines(pages, 1, 4, body));
    EXPECT_EQ(documentLines(read[1]), printedLines(pages, 2, 3, body));
}

TEST_P(DocumentRoundTrip, KeepsTheTabStopsOfEachLineAndABreakBetweenPages)
{
    SyntheticReport synthetic;
    QTemporaryDir folder;
    const QString all = exportReport(synthetic, GetParam(), folder.path(), QStringLiteral("all"), 1, INT_MAX);
    const QString read = convertWithLibreOffice({all}, QStringLiteral("fodt"), QStringLiteral("fodt"),
                                                folder.filePath(QStringLiteral("read")))[0];
    const std::vector<DocParagraph> paragraphs = readFlatDocument(read);

    // Four pages: a break before the first line of pages 2, 3 and 4 and nowhere else.
    QStringList broken;
    for (const DocParagraph& paragraph : paragraphs)
        if (paragraph.pageBreakBefore)
            broken << paragraph.text.simplified();
    EXPECT_EQ(broken.size(), 3) << broken.join(u'|').toStdString();

    // A detail line: code, description and date on left stops, the amount on a right stop at its
    // right edge (6.5 inches from the margin).
    const auto detail = std::find_if(paragraphs.begin(), paragraphs.end(), [](const DocParagraph& p) {
        return p.text.startsWith(QStringLiteral("00002"));
    });
    ASSERT_NE(detail, paragraphs.end());
    std::vector<std::pair<double, QString>> stops;
    for (const TabStop& stop : detail->tabStops)
        if (stop.position > 0.01) // a stop at the margin is the same as none
            stops.emplace_back(std::round(stop.position * 100) / 100, stop.type);
    const std::vector<std::pair<double, QString>> expected{
        {1.1, QStringLiteral("left")}, {3.7, QStringLiteral("left")}, {6.5, QStringLiteral("right")}};
    EXPECT_EQ(stops, expected);
}

// The texts of a .docx body's paragraphs, as its own XML holds them (read with unzip), each with
// where its page break stands: none, at its end, or elsewhere.
struct DocxParagraph {
    QStringList texts;
    enum { None, AtEnd, Elsewhere } pageBreak = None;
};

std::vector<DocxParagraph> docxParagraphs(const QString& path)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("word/document.xml")});
    EXPECT_TRUE(unzip.waitForFinished(30000));
    const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
    const QString pageBreak = QStringLiteral("<w:r><w:br w:type=\"page\"/></w:r>");
    static const QRegularExpression paragraph(QStringLiteral("<w:p>(.*?)</w:p>"));
    static const QRegularExpression text(QStringLiteral("<w:t[^>]*>([^<]*)</w:t>"));
    std::vector<DocxParagraph> paragraphs;
    for (const auto& p : paragraph.globalMatch(xml)) {
        DocxParagraph& found = paragraphs.emplace_back();
        const QString inner = p.captured(1);
        for (const auto& t : text.globalMatch(inner))
            if (!t.captured(1).trimmed().isEmpty())
                found.texts << t.captured(1).trimmed();
        if (inner.endsWith(pageBreak))
            found.pageBreak = DocxParagraph::AtEnd;
        else if (inner.contains(pageBreak))
            found.pageBreak = DocxParagraph::Elsewhere;
    }
    return paragraphs;
}

TEST(DocxDocument, APageBreakEndsThePagesLastParagraphAndAddsNoLine)
{
    SyntheticReport synthetic;
    const auto pages = printedPages(synthetic.report);
    ASSERT_EQ(pages.size(), 4u);
    QTemporaryDir folder;
    const QString all = exportReport(synthetic, QStringLiteral("Word"), folder.path(), QStringLiteral("all"), 1, INT_MAX);
    const std::set<BandType> body{BandType::GroupHeader, BandType::Detail, BandType::GroupFooter, BandType::Summary};
    QList<QStringList> broken;
    for (const DocxParagraph& paragraph : docxParagraphs(all)) {
        EXPECT_NE(paragraph.pageBreak, DocxParagraph::Elsewhere) << paragraph.texts.join(u'|').toStdString();
        if (paragraph.pageBreak == DocxParagraph::AtEnd)
            broken << paragraph.texts;
    }
    // The break of each of pages 1 to 3 ends the paragraph of its last line.
    ASSERT_EQ(broken.size(), 3);
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(broken[page - 1], printedLines(pages, page, page, body).back()) << "page " << page;
}

// The word-processor file formats, each a sink made with given regional formats.
struct DocumentFormat {
    const char* extension;
    std::function<std::unique_ptr<WordProcessorSink>(l10n::FormatSettings)> makeSink;
};

void PrintTo(const DocumentFormat& format, std::ostream* out)
{
    *out << format.extension;
}

class DocumentFormatRoundTrip : public testing::TestWithParam<DocumentFormat> {};

INSTANTIATE_TEST_SUITE_P(
    Formats, DocumentFormatRoundTrip,
    testing::Values(DocumentFormat{"docx", [](l10n::FormatSettings f) { return std::make_unique<DocxSink>(std::move(f)); }},
                    DocumentFormat{"rtf", [](l10n::FormatSettings f) { return std::make_unique<RtfSink>(std::move(f)); }}),
    [](const testing::TestParamInfo<DocumentFormat>& info) { return std::string(info.param.extension); });

const TextRun* runWith(const std::vector<TextRun>& runs, const QString& text)
{
    for (const TextRun& run : runs)
        if (run.text.contains(text))
            return &run;
    ADD_FAILURE() << "no run holds " << text.toStdString();
    return nullptr;
}

QString property(const TextRun* run, const char* name)
{
    if (!run)
        return {};
    const auto at = run->properties.find(QString::fromLatin1(name));
    return at == run->properties.end() ? QString() : at->second;
}

// Fonts, sizes, bold, italic and underline as the filter asks them, texts with the format's own
// marks and characters past ASCII, the header, the report's own paper turned as it prints, and
// its margins (never below what a word processor prints), and a drawn rule.
TEST_P(DocumentFormatRoundTrip, KeepsFontsThePageHeaderPaperAndMargins)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("look.") + QString::fromLatin1(GetParam().extension));
    auto sink = GetParam().makeSink(l10n::canadianEnglish().formats);
    sink->newDocument(path);
    report::PageSetup page;
    page.paper = report::PageSetup::Paper::Legal;
    page.orientation = QPageLayout::Landscape;
    sink->setPaperFormat(page);
    sink->setMargins(1.0, 0.1, 0.75, 0.5);
    const report::FontSpec heading{QStringLiteral("Arial"), 14, true, false, false};
    const report::FontSpec strong{QStringLiteral("Arial"), 12, true, false, true};
    const report::FontSpec slanted{QStringLiteral("Courier New"), 9, false, true, false};
    sink->startSection(DocSection::Header);
    sink->initCurrentFont();
    sink->exportText(QStringLiteral("Heading\n"), &heading);
    sink->startSection(DocSection::Body);
    sink->initCurrentFont();
    sink->exportText(QStringLiteral("Plain "), nullptr);
    sink->exportText(QStringLiteral("Strong"), &strong);
    sink->exportText(QStringLiteral(" Slanted\n"), &slanted);
    const QString marks = QStringLiteral("{Braces} \\back\\slash <&> \"été\" \u20AC \U0001F600");
    sink->exportText(marks + u'\n', nullptr);
    PageElem rule;
    rule.kind = PageElem::Kind::Shape;
    rule.shape = report::ShapeKind::HorizontalLine;
    rule.rect = QRectF(1.5, 3, 4, 0.1); // inches on the page: 0.5 to 4.5 from the left margin
    rule.penWidth = 1 / 72.0;
    sink->exportShape(rule);
    sink->exportText(QStringLiteral("\n"), nullptr);
    sink->closeDocument();
    keep(path);
    const DocumentLook look = readDocumentLook(convertWithLibreOffice({path}, QStringLiteral("fodt"),
                                                                      QStringLiteral("fodt"),
                                                                      folder.filePath(QStringLiteral("read")))[0]);

    const TextRun* plain = runWith(look.body, QStringLiteral("Plain"));
    EXPECT_EQ(property(plain, "style:font-name"), QStringLiteral("Times New Roman"));
    EXPECT_EQ(property(plain, "fo:font-size"), QStringLiteral("10pt"));
    EXPECT_NE(property(plain, "fo:font-weight"), QStringLiteral("bold"));
    const TextRun* bold = runWith(look.body, QStringLiteral("Strong"));
    EXPECT_EQ(property(bold, "style:font-name"), QStringLiteral("Arial"));
    EXPECT_EQ(property(bold, "fo:font-size"), QStringLiteral("12pt"));
    EXPECT_EQ(property(bold, "fo:font-weight"), QStringLiteral("bold"));
    EXPECT_EQ(property(bold, "style:text-underline-style"), QStringLiteral("solid"));
    EXPECT_NE(property(bold, "fo:font-style"), QStringLiteral("italic"));
    const TextRun* italic = runWith(look.body, QStringLiteral("Slanted"));
    EXPECT_EQ(property(italic, "style:font-name"), QStringLiteral("Courier New"));
    EXPECT_EQ(property(italic, "fo:font-size"), QStringLiteral("9pt"));
    EXPECT_EQ(property(italic, "fo:font-style"), QStringLiteral("italic"));
    EXPECT_NE(property(italic, "fo:font-weight"), QStringLiteral("bold"));
    EXPECT_TRUE(property(italic, "style:text-underline-style").isEmpty()
                || property(italic, "style:text-underline-style") == u"none");
    EXPECT_TRUE(runWith(look.body, marks)); // the format's own marks and characters past ASCII
    const TextRun* header = runWith(look.header, QStringLiteral("Heading"));
    EXPECT_EQ(property(header, "fo:font-size"), QStringLiteral("14pt"));
    EXPECT_EQ(property(header, "fo:font-weight"), QStringLiteral("bold"));

    ASSERT_EQ(look.lines.size(), 1u); // the rule, as long as drawn
    EXPECT_NEAR(look.lines[0], 4.0, 0.02);

    const auto inches = [&](const char* name) {
        const auto at = look.pageLayout.find(QString::fromLatin1(name));
        return at == look.pageLayout.end() ? 0.0 : std::round(lengthInInches(at->second) * 100) / 100;
    };
    EXPECT_DOUBLE_EQ(inches("fo:page-width"), 14.0);
    EXPECT_DOUBLE_EQ(inches("fo:page-height"), 8.5);
    EXPECT_DOUBLE_EQ(inches("fo:margin-left"), 1.0);
    EXPECT_DOUBLE_EQ(inches("fo:margin-right"), 0.2);
}

} // namespace
