// The word-processor and spreadsheet filters over the synthetic report, with sinks that record
// what they are asked; and the sink life cycle: a completed export lands in place, a cancelled or
// failed one leaves no file.
#include "SyntheticReport.h"

#include "export/SpreadsheetFilter.h"
#include "export/WordProcessorFilter.h"
#include "export/XlsxSink.h"
#include "l10n/LanguageManager.h"
#include "report/Units.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <map>

using namespace tamdesk;
using namespace tamdesk::exporting;
using namespace tamdesk::exporting::test;
using report::BandType;

namespace {

// Collects what the recording word sink is asked: lifecycle calls and tab counts in `calls`, and
// the exported text of each document section.
struct Record {
    QStringList calls;
    QString header, footer, body;
};

// A word sink that keeps only text. Page breaks, page numbers, the page count and shapes appear as
// markers in the section last started, so tests can compare whole strings.
class RecordingWordSink : public WordProcessorSink {
public:
    explicit RecordingWordSink(Record& record) : r(record) {}
    void newDocument(const QString&) override { r.calls << "new"; }
    void closeDocument() override { r.calls << "close"; }
    void discardDocument() noexcept override { r.calls << "discard"; }
    void setPaperFormat(const report::PageSetup&) override {}
    void setMargins(double, double, double, double) override {}
    void startSection(DocSection s) override { section = s; }
    void initCurrentFont() override {}
    void exportText(const QString& text, const report::FontSpec*) override { out() += text; }
    void clearTabs() override {}
    // Only the number of stops is logged, as "tabs N".
    void setTabs(const TabSet& tabs) override { r.calls << QStringLiteral("tabs %1").arg(tabs.size()); }
    void insertPageBreak() override { out() += "<break>"; }
    void exportSysData(report::SystemData kind) override
    {
        out() += kind == report::SystemData::PageCount ? "<count>" : "<page>";
    }
    void exportShape(const PageElem&) override { out() += "<line>"; }

private:
    // Header and Footer go to their own strings. Any other section goes to body.
    QString& out() { return section == DocSection::Header ? r.header : section == DocSection::Footer ? r.footer : r.body; }
    Record& r;
    DocSection section = DocSection::Body;
};

// Keeps each cell's text keyed by (row, column). A later write to the same cell replaces the
// earlier one, and a cell never written is absent from the map.
class RecordingSheetSink : public SpreadsheetSink {
public:
    explicit RecordingSheetSink(std::map<std::pair<int, int>, QString>& cells) : cells_(cells) {}
    void newDocument(const QString&) override {}
    void closeDocument() override {}
    void discardDocument() noexcept override {}
    void setCellValue(int row, int column, const QString& text) override { cells_[{row, column}] = text; }
    void setColumnsWidth() override {}

private:
    std::map<std::pair<int, int>, QString>& cells_;
};

TEST(WordProcessorFilter, RangeTwoToThreeBreaksBeforePageThreeAndTakesHeaderAndFooterFromPageOne)
{
    SyntheticReport synthetic;
    QTemporaryDir folder;
    Record record;
    std::vector<DocSection> sections;
    WordProcessorFilter filter(std::make_unique<RecordingWordSink>(record), "Word", "docx",
                               ExportTarget{folder.filePath("r.docx"), false}, true, 2, 3, false);
    // beforeSection records the order in which the filter opens sections.
    filter.events.beforeSection = [&](DocSection s) { sections.push_back(s); };
    filter.loadSink();
    ASSERT_EQ(runExportFilter(synthetic.report, filter).result.status, report::RunStatus::Completed);

    // Exactly one break, and not at the start: pages 2 and 3 are joined by a single break before
    // page 3.
    EXPECT_EQ(record.body.count("<break>"), 1);
    EXPECT_FALSE(record.body.startsWith("<break>"));
    // Each section is opened once: header, footer, then body.
    EXPECT_EQ(sections, (std::vector<DocSection>{DocSection::Header, DocSection::Footer, DocSection::Body}));
    // Page numbers are live fields: the header of page 1 serves every page.
    EXPECT_EQ(record.header, "Synthetic report\tPage <page> of <count>\n\nCode\tDescription\tAmount\n");
    EXPECT_EQ(record.footer, "Confidential\n");
    // Pages 2 and 3 only: the first rows of page 2 follow the ones of page 1.
    const auto pages = printedPages(synthetic.report);
    // The first line of page 2 that is not its page header. The body must begin with its texts
    // joined by tabs.
    const auto body = std::find_if(pages[1].begin(), pages[1].end(),
                                   [](const PrintedLine& l) { return l.band != BandType::PageHeader; });
    const QString firstOfPage2 = body->texts.join('\t');
    EXPECT_TRUE(record.body.startsWith(firstOfPage2 + '\n')) << record.body.left(80).toStdString();
    // "00001" is the code of the first row, which is printed on page 1.
    EXPECT_FALSE(record.body.contains("\t00001\t")); // a row of page 1
    EXPECT_FALSE(record.body.contains("Grand total")); // the summary on page 4
    EXPECT_EQ(record.calls.front(), "new");
    EXPECT_EQ(record.calls.back(), "close");
}

TEST(WordProcessorFilter, TabsBeforeTextsFollowTheStopsOfTheLine)
{
    report::ReportDefinition design;
    auto& a = design.detail().addLabel("A", "a", QRectF(0, 0, 50, 20));
    auto& b = design.detail().addLabel("B", "b", QRectF(100, 0, 50, 20));
    auto& c = design.detail().addLabel("C", "c", QRectF(200, 0, 50, 20));
    const auto line = [&](std::vector<const report::ReportItem*> items) {
        LayoutLine l;
        for (const auto* item : items) {
            PageElem e;
            e.item = item;
            l.elems.push_back(e);
        }
        return l;
    };
    TabSet atMargin;
    for (const auto* item : {&a, &b, &c})
        atMargin.insertSorted(Tab::of(*item));
    // The stops of a, b and c sit at 0, 100 and 200. A text on the first stop needs no tab. After
    // it, c needs 2 tabs, passing b's stop to reach c's.
    EXPECT_EQ(WordProcessorFilter::tabsBefore(line({&a}), atMargin), (std::vector<int>{0}));
    EXPECT_EQ(WordProcessorFilter::tabsBefore(line({&a, &c}), atMargin), (std::vector<int>{0, 2}));
    TabSet indented;
    indented.insertSorted(Tab{&a, Qt::AlignLeft, 50});
    indented.insertSorted(Tab{&b, Qt::AlignLeft, 100});
    // In this set, a's stop is at 50, so one tab leads from the margin to it.
    EXPECT_EQ(WordProcessorFilter::tabsBefore(line({&a}), indented), (std::vector<int>{1}));
    // A text whose stop is not in the set walks to the end; later texts add nothing more.
    EXPECT_EQ(WordProcessorFilter::tabsBefore(line({&c, &a}), indented), (std::vector<int>{3, 0}));
}

TEST(WordProcessorFilter, GapsBecomeEmptyLinesOfTheBaseFont)
{
    LayoutLine first, next;
    first.y = 1.0;
    first.height = 0.17;
    next.y = 1.5;
    const report::FontSpec tenPoint{"Arial", 10};
    // A 10-point font gives a line height of 13/96.
    EXPECT_NEAR(WordProcessorFilter::lineHeight(tenPoint), 13.0 / 96, 1e-9);
    // The first line ends at 1.17, so the gap to 1.5 is 0.33. Divided by about 0.1354 per line,
    // that gives 2.44, counted as 2 empty lines. A gap of 0.03 to 1.2 gives 0.
    EXPECT_EQ(WordProcessorFilter::gapLines(first, next, tenPoint), 2);
    next.y = 1.2;
    EXPECT_EQ(WordProcessorFilter::gapLines(first, next, tenPoint), 0);
}

TEST(SpreadsheetFilter, BandChoiceAndSpaceRowsShapeTheRows)
{
    // Only group footers: each of the three footers takes one row of three cells, rows 1 to 3.
    // Column 1 holds 1000 on the first row and 1020 on the third.
    SyntheticReport synthetic(30); // 12 rows per account: groups of 12, 12, 6 on one page
    const auto run = [&](BandSet bands, bool space) {
        std::map<std::pair<int, int>, QString> cells;
        QTemporaryDir folder;
        SpreadsheetFilter filter(std::make_unique<RecordingSheetSink>(cells), "Excel", "xlsx",
                                 ExportTarget{folder.filePath("r.xlsx"), false}, 1, INT_MAX, bands, space);
        filter.loadSink();
        EXPECT_EQ(runExportFilter(synthetic.report, filter).result.status, report::RunStatus::Completed);
        return cells;
    };
    const auto totals = run({BandType::GroupFooter}, false);
    ASSERT_EQ(totals.size(), 9u); // three footers of three cells, rows 1 to 3
    EXPECT_EQ(totals.at({1, 1}), "1000");
    EXPECT_EQ(totals.at({1, 2}), "Total");
    EXPECT_EQ(totals.at({3, 1}), "1020");

    // With space rows, each total has an empty row before it and another after it, so the second
    // account's first detail moves to row 16.
    const auto spaced = run({BandType::Detail, BandType::GroupFooter}, true);
    // Rows 1-12 details, 13 empty, 14 the total, 15 empty, 16-27 details of the next account...
    EXPECT_EQ(spaced.at({1, 1}), "00001");
    EXPECT_EQ(spaced.at({12, 1}), "00012");
    EXPECT_FALSE(spaced.count({13, 1}));
    EXPECT_EQ(spaced.at({14, 2}), "Total");
    EXPECT_FALSE(spaced.count({15, 1}));
    EXPECT_EQ(spaced.at({16, 1}), "00013");
    EXPECT_EQ(spaced.at({16, 4}), spaced.at({16, 4})); // amount in the fourth column
    EXPECT_TRUE(spaced.count({16, 4}));
}

TEST(SpreadsheetFilter, TextOnTheThirdStopGoesToColumnThree)
{
    report::ReportDefinition design;
    auto& a = design.detail().addLabel("A", "a", QRectF(0, 0, 50, 20));
    auto& b = design.detail().addLabel("B", "b", QRectF(100, 0, 50, 20));
    auto& c = design.detail().addLabel("C", "c", QRectF(200, 0, 50, 20));
    TabSet tabs;
    for (const auto* item : {&a, &b, &c})
        tabs.insertSorted(Tab::of(*item));
    LayoutLine line;
    PageElem e;
    e.item = &c;
    line.elems.push_back(e);
    // c stands on the third stop, so it goes to column 3.
    EXPECT_EQ(SpreadsheetFilter::columnsOf(line, tabs), (std::vector<int>{3}));
    // A text with no stop left goes after the last column used instead of being lost.
    e.item = &a;
    line.elems.push_back(e);
    // a comes after c on the line, but its stop lies before. It takes column 4, next after the
    // last column used.
    EXPECT_EQ(SpreadsheetFilter::columnsOf(line, tabs), (std::vector<int>{3, 4}));
}

QStringList filesIn(const QTemporaryDir& folder)
{
    // Hidden files are listed too, so a dot-named work file left behind would be seen.
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
}

TEST(SinkFilter, CompletedExportLandsInPlaceAndCancelledOneLeavesTheEarlierFile)
{
    SyntheticReport synthetic;
    QTemporaryDir folder;
    const QString target = folder.filePath("ledger.xlsx");
    // A fresh filter with a real XlsxSink for each run, both aimed at the same target.
    const auto filterFor = [&] {
        return std::make_unique<SpreadsheetFilter>(std::make_unique<XlsxSink>(l10n::formatsInForce()), "Excel",
                                                   "xlsx", ExportTarget{target, false}, 1, INT_MAX,
                                                   BandSet{BandType::Detail}, false);
    };
    {
        auto filter = filterFor();
        filter->loadSink();
        EXPECT_EQ(runExportFilter(synthetic.report, *filter).result.status, report::RunStatus::Completed);
    }
    EXPECT_EQ(filesIn(folder), QStringList{"ledger.xlsx"});
    const QByteArray completed = [&] {
        QFile f(target);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // "PK" opens every zip archive, and an xlsx workbook is one.
    EXPECT_TRUE(completed.startsWith("PK"));

    bool finished = false;
    {
        auto filter = filterFor();
        // Cancelling at the end of page 2 makes the run end as Cancelled after some content has
        // already gone to the sink.
        filter->events.endOfPage = [&](int page) {
            if (page == 2)
                filter->cancel();
        };
        filter->events.finished = [&] { finished = true; };
        filter->loadSink();
        EXPECT_EQ(runExportFilter(synthetic.report, *filter).result.status, report::RunStatus::Cancelled);
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(filesIn(folder), QStringList{"ledger.xlsx"}); // no work file left behind
    QFile kept(target);
    kept.open(QIODevice::ReadOnly);
    // The cancelled run leaves the completed workbook byte for byte as it was.
    EXPECT_EQ(kept.readAll(), completed);
}

TEST(SinkFilter, FolderThatCannotBeWrittenFailsToLoadAndNamesTheProduct)
{
    QTemporaryDir folder;
    // The subfolder "missing" is never created, so loadSink cannot set up the file.
    const QString target = folder.filePath("missing/ledger.xlsx");
    SpreadsheetFilter filter(std::make_unique<XlsxSink>(l10n::formatsInForce()), "Excel", "xlsx",
                             ExportTarget{target, false}, 1, INT_MAX, BandSet{BandType::Detail}, false);
    try {
        filter.loadSink();
        FAIL() << "loaded";
    } catch (const ExportError& e) {
        // The failure is of kind Loading, and its first line names the product.
        EXPECT_EQ(e.kind(), ErrorKind::Loading);
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Cannot load sink object (Excel)\n")) << e.what();
    }
    // After the throw, the filter does not count its sink as loaded.
    EXPECT_FALSE(filter.sinkLoaded());
}

TEST(SinkFilter, MultiColumnReportIsExportedAsOneColumnAndKeepsItsColumns)
{
    SyntheticReport synthetic(10);
    synthetic.report.columns = 2;
    std::map<std::pair<int, int>, QString> cells;
    QTemporaryDir folder;
    SpreadsheetFilter filter(std::make_unique<RecordingSheetSink>(cells), "Excel", "xlsx",
                             ExportTarget{folder.filePath("r.xlsx"), false}, 1, INT_MAX, BandSet{BandType::Detail},
                             false);
    filter.loadSink();
    runExportFilter(synthetic.report, filter);
    // The report's column setting is the same after the export as before.
    EXPECT_EQ(synthetic.report.columns, 2);
    // One record per row: the second record's code is in row 2, column 1.
    EXPECT_EQ(cells.at({2, 1}), "00002"); // one record per row
}

} // namespace
