// BM_ExportXlsx, BM_ExportDocx, BM_ExportOds, BM_ExportRtf: a report of ledger rows (page header
// with the page number, one detail line per row with a code, a description, a date and an amount,
// page footer) exported to workbooks and documents through the export filters, with the page
// count as argument.
// Rows are computed as they are read, so memory is the export's own. Counters: pages per second
// and the process's peak resident memory. Run each size in its own process
// (--benchmark_filter=BM_ExportXlsx/1000, then /10000) and compare their peak memory.
#include "BenchSupport.h"

#include "core/Money.h"
#include "core/MoneyMetaType.h"
#include "export/DocxSink.h"
#include "export/OdsSink.h"
#include "export/RtfSink.h"
#include "export/SpreadsheetFilter.h"
#include "export/WordProcessorFilter.h"
#include "export/XlsxSink.h"
#include "l10n/LanguageManager.h"
#include "report/DataSource.h"
#include "report/ReportDefinition.h"
#include "report/Units.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDate>

#include <chrono>
#include <climits>

using namespace tamdesk;
using namespace tamdesk::report;
using namespace tamdesk::exporting;

namespace {

constexpr int rowsPerPage = 44; // 8.8 inches of 0.2-inch lines between header and footer

// Ledger rows made from their number as they are read.
class GeneratedRows : public DataSource {
public:
    // The row count is fixed at construction; row_ is the current position from 0.
    explicit GeneratedRows(qint64 rows) : rows_(rows) {}
    void first() override { row_ = 0; }
    // next stops at rows_, so eof stays true once reached; prior stops at 0.
    void next() override { row_ = std::min(row_ + 1, rows_); }
    void prior() override { row_ = std::max<qint64>(row_ - 1, 0); }
    bool eof() const override { return row_ >= rows_; }
    int fieldIndex(const QString& name) const override { return fields_.indexOf(name); }
    QVariant value(int field) const override
    {
        // n is the 1-based row number, clamped to the last row when past the end: with 44 rows and
        // row_ 44, n is 44; with no rows, n is 0.
        const qint64 n = std::min(row_, rows_ - 1) + 1;
        switch (field) {
        case 0:
            // A six-digit zero-padded code: row 7 gives "000007".
            return QStringLiteral("%1").arg(n, 6, 10, QChar(u'0'));
        case 1:
            return QStringLiteral("Ledger line %1").arg(n);
        case 2:
            // Dates cycle through 2,000 days from 2020-01-01.
            return QDate(2020, 1, 1).addDays(n % 2000);
        case 3:
            // The raw amount is n times 7919 modulo 100,000,000, less 30,000,000: row 1 gives
            // -29,992,081, so both signs occur.
            return QVariant::fromValue(db::Money::fromRaw((n * 7919 % 100000000) - 30000000));
        }
        // An unknown field, including the -1 that fieldIndex returns for an unknown name, yields
        // an empty value.
        return {};
    }
    std::optional<qint64> rowCount() const override { return rows_; }

private:
    qint64 rows_;
    qint64 row_ = 0;
    // The names' positions are the field indexes that value switches on.
    QStringList fields_{QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Date"),
                        QStringLiteral("Amount")};
};

QRectF at(double left, double top, double width, double height)
{
    // Converts inch positions and sizes into the report's units.
    return QRectF(inches(left), inches(top), inches(width), inches(height));
}

struct LedgerExport {
    // Each page holds rowsPerPage detail lines, so 1,000 pages means 44,000 generated rows.
    explicit LedgerExport(qint64 pages) : source(pages * rowsPerPage)
    {
        // report.master points at this object's own source, so the pointer is valid only as long
        // as this object lives.
        report.master = &source;
        report.page.margins = QMarginsF(inches(0.5), inches(0.5), inches(0.5), inches(0.5));
        report.pageHeader().height = inches(0.8);
        report.pageHeader().addLabel(QStringLiteral("Title"), QStringLiteral("General ledger"), at(0, 0, 3, 0.25));
        // The page number is printed through the "Page %1" format, right-aligned in the header's
        // right half.
        report.pageHeader()
            .addSystemData(QStringLiteral("Page"), SystemData::PageNumber, at(5, 0, 2.5, 0.25), QStringLiteral("Page %1"))
            .alignment = Qt::AlignRight;
        report.detail().height = inches(0.2);
        report.detail().addDataText(QStringLiteral("Code"), QStringLiteral("Code"), at(0, 0, 1, 0.2));
        report.detail().addDataText(QStringLiteral("Description"), QStringLiteral("Description"), at(1.1, 0, 2.5, 0.2));
        report.detail().addDataText(QStringLiteral("Date"), QStringLiteral("Date"), at(3.7, 0, 1, 0.2));
        auto& amount = report.detail().addDataText(QStringLiteral("Amount"), QStringLiteral("Amount"), at(5, 0, 1.5, 0.2));
        amount.alignment = Qt::AlignRight;
        // Amounts are shown with thousands separators and two decimals.
        amount.mask = QStringLiteral("#,##0.00");
        report.pageFooter().height = inches(0.4);
        report.pageFooter().addLabel(QStringLiteral("Footer"), QStringLiteral("Confidential"), at(0, 0.1, 2, 0.2));
    }
    GeneratedRows source;
    ReportDefinition report{QStringLiteral("Ledger")};
};

// The one application of the process, offscreen, made by the first benchmark that runs and shared
// by every format after it.
void startOffscreenApplication()
{
    // QApplication keeps references to argc and argv for its whole life, so they are static like
    // the application itself.
    static int argc = 1;
    static char name[] = "bench_export";
    static char* argv[] = {name, nullptr};
    // The platform variable is set before the first construction; later calls only set it again,
    // because the static application is built once.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

template <class MakeFilter>
void exportPages(benchmark::State& state, const char* fileName, MakeFilter makeFilter)
{
    startOffscreenApplication();

    // Each benchmark writes into a fresh folder; file_MB below reads the file from the last
    // iteration.
    const auto file = bench::freshFolder("export") / fileName;
    const QString path = QString::fromStdString(file.string());
    int pages = 0;
    double seconds = 0;
    for (auto _ : state) {
        // The timer also covers building the report definition and the filter, not just the
        // export.
        const auto start = std::chrono::steady_clock::now();
        LedgerExport ledger(state.range(0));
        auto filter = makeFilter(path);
        filter->loadSink();
        const Outcome outcome = runExportFilter(ledger.report, *filter);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (outcome.result.status != RunStatus::Completed)
            state.SkipWithError("the export did not complete");
        // The page count kept is the last iteration's.
        pages = outcome.result.pageCount;
    }
    rusage usage{};
    // ru_maxrss is the process's peak resident size over its whole life, in kilobytes on Linux, so
    // two sizes in one process would share one peak.
    getrusage(RUSAGE_SELF, &usage);
    state.counters["pages"] = pages;
    // The rate uses this function's own wall-clock seconds: 1,000 pages in one 4-second iteration
    // gives 250.
    state.counters["pages_per_s"] = double(pages) * double(state.iterations()) / seconds;
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["file_MB"] = double(std::filesystem::file_size(file)) / 1e6;
}

void BM_ExportXlsx(benchmark::State& state)
{
    exportPages(state, "ledger.xlsx", [](const QString& path) {
        // The four benchmarks differ only in filter type, sink, names and file extension;
        // everything else passed is the same.
        return std::make_unique<SpreadsheetFilter>(std::make_unique<XlsxSink>(l10n::formatsInForce()),
                                                   QStringLiteral("Excel"), QStringLiteral("xlsx"),
                                                   ExportTarget{path, false}, 1, INT_MAX,
                                                   BandSet{BandType::Detail}, false);
    });
}

void BM_ExportDocx(benchmark::State& state)
{
    exportPages(state, "ledger.docx", [](const QString& path) {
        return std::make_unique<WordProcessorFilter>(std::make_unique<DocxSink>(l10n::formatsInForce()),
                                                     QStringLiteral("Word"), QStringLiteral("docx"),
                                                     ExportTarget{path, false}, true, 1, INT_MAX, false);
    });
}

void BM_ExportOds(benchmark::State& state)
{
    exportPages(state, "ledger.ods", [](const QString& path) {
        return std::make_unique<SpreadsheetFilter>(std::make_unique<OdsSink>(l10n::formatsInForce()),
                                                   QStringLiteral("Quattro Pro"), QStringLiteral("ods"),
                                                   ExportTarget{path, false}, 1, INT_MAX,
                                                   BandSet{BandType::Detail}, false);
    });
}

void BM_ExportRtf(benchmark::State& state)
{
    exportPages(state, "ledger.rtf", [](const QString& path) {
        return std::make_unique<WordProcessorFilter>(std::make_unique<RtfSink>(l10n::formatsInForce()),
                                                     QStringLiteral("WordPerfect"), QStringLiteral("rtf"),
                                                     ExportTarget{path, false}, true, 1, INT_MAX, false);
    });
}

// A single iteration timed by wall clock, so each argument exports its pages exactly once.
BENCHMARK(BM_ExportXlsx)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ExportDocx)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ExportOds)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ExportRtf)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
