// The synthetic report exported by every product of the export dialog (.xlsx, .ods, .docx, .rtf)
// and read back by LibreOffice: the grid and the lines are the report's, amounts are numeric
// cells, dates are date cells, no cell is a formula, a page range exports only its pages, the
// band choice drops the unchecked bands, and documents keep their tab stops and page breaks.
#include "LibreOffice.h"
#include "SyntheticReport.h"

#include "db/Money.h"
#include "db/MoneyMetaType.h"
#include "export/Products.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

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

} // namespace
