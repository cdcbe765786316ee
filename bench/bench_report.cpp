// BM_GeneralLedgerReportPdf: the general ledger report of the ledger module, for the whole year, over
// a company whose ledger generate_postings filled through the posting engine (made once per size and
// kept), written to PDF. Same counters; the argument is the ledger's line count (generate_postings
// posts entries of 6 lines on average, so the count is near it; the counter "lines" gives it). The
// counter "cpu_s" is the processor time of the whole process over the run, its painters' included
// (the user report, client list, aging and register give it too).
//
// BM_UserReportPdf: a user-defined client list (code, name, territory and balance with its total)
// built from its layout memos by the report runner over a company of `clients` clients (made once
// per size and kept), written to PDF. Counters: lines per second and the process's peak resident
// memory. Run each size in its own process (--benchmark_filter=BM_UserReportPdf/10000, then /100000);
// the first run of a size also fills its clients, so measure on the second.
//
// BM_ClientListPdf: the detailed list of clients of the receivables (a block of seven lines per
// client) over the same companies of `clients` clients, written to PDF. Counters: clients per
// second and the process's peak resident memory; run each size in its own process as above.
//
// BM_AgingDetailPdf: the detailed aging of client accounts over a company of `rows` client rows (20
// rows a client: five invoices, each followed by a payment and two memos; made once per size by
// direct inserts and kept), written to PDF. Same counters as the ledger report; run each size in
// its own process (--benchmark_filter=BM_AgingDetailPdf/100000, then /1000000) and compare their
// time per row and peak memory; the first run of a size also fills its rows, so measure on the second.
//
// BM_StatementsPdf: the client statements on the company's default statement layout over a
// company of `clients` clients with 20 receivable rows each (sales due in the past, payments; made
// once per size and kept), at 12 % interest, written to PDF. Counters: statement pages per second,
// seconds per 1,000 clients and the process's peak resident memory; run each size in its own
// process (--benchmark_filter=BM_StatementsPdf/1000, then /10000) and measure on the second run.
//
// BM_RegisterHistoryPdf: the detailed register of the invoice history over a company whose `lines`
// invoice lines generate_postings wrote as open invoices and the invoicing month end then moved into
// the history (made once per size and kept), written to PDF. Same counters as the ledger report; run
// each size in its own process (--benchmark_filter=BM_RegisterHistoryPdf/100000, then /1000000) and
// compare their time per line and peak memory; the first run of a size also makes its company, so
// measure on the second.
//
// BM_LedgerReportPdf: a synthetic ledger report (account header, lines with a stretching memo, account footer
// with its sum, page header and footer) laid out over the generated ledger lines and written to
// PDF. Counters: lines per second, seconds per 10,000 lines, pages, and the process's peak resident
// memory. Run each size in its own process (--benchmark_filter=BM_LedgerReportPdf/100000, then
// /1000000) and compare their peak memory; the first run of a size also generates its data, so
// measure on the second.
#include "BenchSupport.h"

#include "ClientList.h"
#include "arap/reports/AgingReport.h"
#include "Statements.h"
#include "GeneralLedger.h"
#include "StatementRun.h"
#include "UserReport.h"

#include "Register.h"
#include "inv/closing/MonthEndTransfer.h"
#include "kit/core/LockWait.h"

#include "companydb/CompanyCreation.h"
#include "companydb/DataRootWriter.h"
#include "companydb/Paths.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Transaction.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "ledger/StatementDocument.h"
#include "ledger/StatementStore.h"

#include "core/Money.h"
#include "core/MoneyMetaType.h"
#include "l10n/Formatter.h"
#include "report/DataSource.h"
#include "report/ReportDefinition.h"
#include "report/Run.h"
#include "report/Units.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <sys/resource.h>

#include <QDate>
#include <QGuiApplication>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>

#include <fstream>

#include <chrono>

using namespace tamdesk;
using namespace tamdesk::report;

namespace {

// The ledger lines in account and period order, read forward with one row of look-back (all the
// layout needs to print a group footer while the group's last row is current). The lines are read
// through a page cache of 2 MiB, so that the peak memory measured is the report's, not the pages of
// the ledger file a larger cache would keep.
class LedgerLines : public DataSource {
public:
    explicit LedgerLines(const std::filesystem::path& folder) : db_(bench::openRaw(folder))
    {
        sqlite3_exec(db_, "PRAGMA cache_size=-2048", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_,
                           "SELECT Gla_accnt, Gla_period, Gla_jrnl, Gla_date, Gla_reference, Gla_amount,"
                           " Gla_desc FROM gla ORDER BY Gla_accnt, Gla_period",
                           -1, &stmt_, nullptr);
    }
    ~LedgerLines() override
    {
        sqlite3_finalize(stmt_);
        sqlite3_close(db_);
    }

    void first() override
    {
        sqlite3_reset(stmt_);
        onPrevious_ = false;
        eof_ = !read(current_);
    }
    void next() override
    {
        if (onPrevious_) {
            onPrevious_ = false;
            return;
        }
        Row row;
        if (read(row)) {
            previous_ = std::move(current_);
            current_ = std::move(row);
        } else {
            eof_ = true;
        }
    }
    void prior() override
    {
        onPrevious_ = true;
        eof_ = false;
    }
    bool eof() const override { return eof_; }
    int fieldIndex(const QString& name) const override
    {
        for (int n = 0; n < int(std::size(fields)); ++n)
            if (name.compare(QLatin1String(fields[n]), Qt::CaseInsensitive) == 0)
                return n;
        return -1;
    }
    QVariant value(int field) const override
    {
        const Row& row = onPrevious_ ? previous_ : current_;
        return field >= 0 && field < int(row.size()) ? row[field] : QVariant();
    }

private:
    using Row = std::vector<QVariant>;
    static constexpr const char* fields[] = {"Gla_accnt", "Gla_period", "Gla_jrnl", "Gla_date",
                                             "Gla_reference", "Gla_amount", "Gla_desc"};

    bool read(Row& row)
    {
        if (sqlite3_step(stmt_) != SQLITE_ROW)
            return false;
        auto text = [&](int column) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                     sqlite3_column_bytes(stmt_, column));
        };
        row = {qint64(sqlite3_column_int64(stmt_, 0)), qint64(sqlite3_column_int64(stmt_, 1)),
               qint64(sqlite3_column_int64(stmt_, 2)), QDate::fromString(text(3), Qt::ISODate),
               text(4), QVariant::fromValue(db::Money::fromRaw(sqlite3_column_int64(stmt_, 5))),
               text(6)};
        return true;
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    Row current_, previous_;
    bool onPrevious_ = false;
    bool eof_ = true;
};

QRectF at(double left, double top, double width, double height)
{
    return QRectF(inches(left), inches(top), inches(width), inches(height));
}

// The ledger report of the benchmark, over the lines source.
struct LedgerReport {
    explicit LedgerReport(LedgerLines& lines) : report(QStringLiteral("General Ledger"))
    {
        report.master = &lines;
        report.page.margins = QMarginsF(inches(0.5), inches(0.5), inches(0.5), inches(0.5));
        const QString money = QStringLiteral("#,##0.00;(#,##0.00)");

        Band& header = report.pageHeader();
        header.height = inches(0.9);
        header.addLabel(QStringLiteral("QrCompanyName"), QStringLiteral("Benchmark Company Ltd."), at(2.5, 0, 2.5, 0.25))
            .font = FontSpec{QStringLiteral("Arial"), 12, true};
        header.addLabel(QStringLiteral("QrReportName"), QStringLiteral("General Ledger"), at(2.5, 0.3, 2.5, 0.25))
            .alignment = Qt::AlignHCenter;
        header.addSystemData(QStringLiteral("PrintDate"), SystemData::Date, at(0, 0, 2, 0.2), QStringLiteral("Date : %1"));
        header.addSystemData(QStringLiteral("PageNumber"), SystemData::PageNumber, at(6, 0, 1.5, 0.2), QStringLiteral("Page : %1"))
            .alignment = Qt::AlignRight;
        double left = 0;
        for (const char* heading : {"Date", "Period", "Journal", "Reference", "Description"}) {
            header.addLabel(QString::fromLatin1(heading), QString::fromLatin1(heading), at(left, 0.6, 1.2, 0.2));
            left += 1.2;
        }
        header.addShape(QStringLiteral("HeaderRule"), ShapeKind::HorizontalLine, at(0, 0.82, 7.5, 0.04));

        auto& account = report.addGroup(QStringLiteral("Account"), [&lines] { return lines.value(0); });
        account.header->height = inches(0.25);
        account.header->addDataText(QStringLiteral("Glm_account"), QStringLiteral("Gla_accnt"), at(0, 0.02, 1, 0.2))
            .font = FontSpec{QStringLiteral("Arial"), 10, true};

        Band& detail = report.detail();
        detail.height = inches(0.18);
        detail.addDataText(QStringLiteral("Gla_date"), QStringLiteral("Gla_date"), at(0, 0, 1.1, 0.18));
        detail.addDataText(QStringLiteral("Gla_period"), QStringLiteral("Gla_period"), at(1.2, 0, 0.5, 0.18));
        detail.addDataText(QStringLiteral("Gla_jrnl"), QStringLiteral("Gla_jrnl"), at(2.4, 0, 0.5, 0.18));
        detail.addDataText(QStringLiteral("Gla_reference"), QStringLiteral("Gla_reference"), at(3.6, 0, 1.1, 0.18));
        auto& memo = detail.addDataText(QStringLiteral("Gla_desc"), QStringLiteral("Gla_desc"), at(4.8, 0, 1.0, 0.18));
        memo.stretch = true;
        auto& amount = detail.addDataText(QStringLiteral("Gla_amount"), QStringLiteral("Gla_amount"), at(6.0, 0, 1.5, 0.18));
        amount.alignment = Qt::AlignRight;
        amount.mask = money;

        auto value = [&lines] { return lines.value(5); };
        Sum& accountSum = report.addSum(value, detail, account.footer);
        Sum& grandSum = report.addSum(value, detail);
        account.footer->height = inches(0.3);
        account.footer->addShape(QStringLiteral("FooterRule"), ShapeKind::HorizontalLine, at(6.0, 0, 1.5, 0.04));
        account.footer->addLabel(QStringLiteral("TotalLabel"), QStringLiteral("Transaction total"), at(3.6, 0.05, 2, 0.2));
        auto& total = account.footer->addCalcText(QStringLiteral("Curr_1"), [&accountSum] { return accountSum.total(); }, at(6.0, 0.05, 1.5, 0.2));
        total.alignment = Qt::AlignRight;
        total.mask = money;

        report.summary().height = inches(0.3);
        auto& grand = report.summary().addCalcText(QStringLiteral("GrandTotal"), [&grandSum] { return grandSum.total(); }, at(6.0, 0.05, 1.5, 0.2));
        grand.alignment = Qt::AlignRight;
        grand.mask = money;

        report.pageFooter().height = inches(0.3);
        report.pageFooter().addShape(QStringLiteral("FooterLine"), ShapeKind::HorizontalLine, at(0, 0, 7.5, 0.04));
        report.pageFooter().addLabel(QStringLiteral("Confidential"), QStringLiteral("Confidential"), at(0, 0.08, 2, 0.2));
    }
    ReportDefinition report;
};

// The processor time of the whole process, every thread (the painters') included.
double processSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The counters of a ledger report run to PDF: speed per line, pages, peak memory and file size.
void setPdfRunCounters(benchmark::State& state, double lines, double seconds, double pages,
                       const std::filesystem::path& pdf)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double runs = double(state.iterations());
    state.counters["lines_per_s"] = lines * runs / seconds;
    state.counters["s_per_10k_lines"] = seconds / runs / (lines / 10000.0);
    state.counters["pages"] = pages;
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["pdf_MB"] = double(std::filesystem::file_size(pdf)) / 1e6;
}

// Opens the company and runs the report `build` makes to `pdf` once per iteration, timing both, then
// sets the run's counters for `lines` lines.
template <typename Build>
void timeReportToPdf(benchmark::State& state, const std::filesystem::path& folder, const std::filesystem::path& pdf,
                     double lines, Build build)
{
    int pages = 0;
    double seconds = 0;
    double processorSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double processorAtStart = processSeconds();
        db::Owner owner;
        db::Database company(owner, folder);
        company.open();
        auto document = build(company);
        const Outcome outcome = runToPdf(document->report, QString::fromStdString(pdf.string()));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        processorSeconds += processSeconds() - processorAtStart;
        if (outcome.result.status != RunStatus::Completed)
            state.SkipWithError("the report did not complete");
        pages = outcome.result.pageCount;
    }
    setPdfRunCounters(state, lines, seconds, double(pages), pdf);
    state.counters["cpu_s"] = processorSeconds / double(state.iterations());
}

// The one application of the process, offscreen: fonts and page layout need it, no screen does.
void startOffscreenApplication()
{
    static int argc = 1;
    static char name[] = "bench_report";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

void BM_LedgerReportPdf(benchmark::State& state)
{
    startOffscreenApplication();

    const std::int64_t lines = state.range(0);
    const auto folder = bench::ledgerFolder(lines);
    const auto pdf = bench::freshFolder("report") / "ledger.pdf";
    int pages = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        LedgerLines source(folder);
        LedgerReport ledger(source);
        const Outcome outcome = runToPdf(ledger.report, QString::fromStdString(pdf.string()));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (outcome.result.status != RunStatus::Completed)
            state.SkipWithError("the report did not complete");
        pages = outcome.result.pageCount;
    }
    setPdfRunCounters(state, double(lines), seconds, double(pages), pdf);
}

// The company of `lines` posted lines, filled by generate_postings once and kept.
std::filesystem::path generalLedgerCompany(std::int64_t lines)
{
    return bench::keptCompany("gl-report-" + std::to_string(lines), "Ledger report benchmark",
                             [&](const std::filesystem::path& dataRoot, const std::filesystem::path&) {
        const QString generator = QCoreApplication::applicationDirPath() + QStringLiteral("/generate_postings");
        const int status = QProcess::execute(generator, {QString::fromStdString(dataRoot.string()), QStringLiteral("1"),
                                                         QString::number(lines / 6)});
        if (status != 0)
            throw std::runtime_error("generate_postings failed");
    });
}

std::int64_t postedLines(const std::filesystem::path& company)
{
    sqlite3* db = bench::openRaw(company);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM gla", -1, &count, nullptr);
    sqlite3_step(count);
    const std::int64_t lines = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
    sqlite3_close(db);
    return lines;
}

void BM_GeneralLedgerReportPdf(benchmark::State& state)
{
    startOffscreenApplication();

    const auto folder = generalLedgerCompany(state.range(0));
    const std::int64_t lines = postedLines(folder);
    const auto pdf = bench::freshFolder("gl-report") / "general-ledger.pdf";
    timeReportToPdf(state, folder, pdf, double(lines), [&](db::Database& company) {
        return gl::buildGeneralLedger(company, {QString(), QString(), QStringLiteral("14")},
                                      {QStringLiteral("Ledger report benchmark"), QStringLiteral("ADMIN")});
    });
    state.counters["lines"] = double(lines);
}

// A company folder whose clients all owe something, made once per size and kept.
std::filesystem::path clientCompany(std::int64_t clients)
{
    return bench::keptCompany("user-report-" + std::to_string(clients), "User report benchmark",
                             [&](const std::filesystem::path&, const std::filesystem::path& company) {
        {
            db::Owner owner;
            db::Database db(owner, company);
            db.open();
            db::Dataset cli(db);
            cli.setTableName("cli");
            cli.open();
            db::Transaction t(db);
            for (std::int64_t n = 0; n < clients; ++n) {
                cli.append();
                cli["Cli_code"].setAsText("C" + std::to_string(1'000'000 + n));
                cli["Cli_name"].setAsText("Client " + std::to_string(n));
                cli["Cli_terr"].setAsText(n % 2 ? "A1" : "B2");
                cli["Cli_current_bal"].setAsMoney(db::Money::fromText(std::to_string(n % 1000) + ".25"));
                cli.post();
            }
            t.commit();
        }
    });
}

void BM_UserReportPdf(benchmark::State& state)
{
    startOffscreenApplication();

    const std::int64_t clients = state.range(0);
    const auto folder = clientCompany(clients);
    const auto pdf = bench::freshFolder("user-report") / "clients.pdf";
    gl::ReportDefinitionRow definition;
    definition.titles[0] = QStringLiteral("Clients");
    definition.layout = gl::writeLayout({{"Cli_code", "Code", 0, 80, false},
                                         {"Cli_name", "Name", 85, 250, false},
                                         {"Cli_terr", "Territory", 340, 60, false},
                                         {"Cli_current_bal", "Balance", 405, 120, true}});
    timeReportToPdf(state, folder, pdf, double(clients), [&](db::Database& company) {
        return gl::buildUserReport(company, gl::ReportDomain::Clients, definition, {},
                                   {QStringLiteral("User report benchmark"), QStringLiteral("ADMIN")});
    });
}

void BM_ClientListPdf(benchmark::State& state)
{
    startOffscreenApplication();

    const std::int64_t clients = state.range(0);
    const auto folder = clientCompany(clients);
    const auto pdf = bench::freshFolder("client-list") / "clients.pdf";
    timeReportToPdf(state, folder, pdf, double(clients), [&](db::Database& company) {
        return ar::buildClientList(company, {}, {QStringLiteral("User report benchmark"), QStringLiteral("ADMIN")});
    });
}

// A company of `rows` client rows, 20 a client, made once per size and kept.
std::filesystem::path agingCompany(std::int64_t rows)
{
    return bench::keptCompany("aging-" + std::to_string(rows), "Aging benchmark",
                             [&](const std::filesystem::path&, const std::filesystem::path& folder) {
        db::Owner owner;
        db::Database company(owner, folder);
        company.open();
        db::Table clients(company, "cli");
        db::Table clientRows(company, "car");
        const auto at = [](const db::Table& table, const char* field) { return std::size_t(table.fieldIndex(field)); };
        constexpr std::int64_t RowsPerClient = 20;
        const char* types[] = {"1", "2", "5", "4"};
        const QDate first(2023, 1, 1);
        for (std::int64_t done = 0; done < rows;) {
            db::Transaction transaction(company);
            for (std::int64_t batch = 0; batch < 100'000 && done < rows; batch += RowsPerClient) {
                const std::int64_t client = done / RowsPerClient;
                const std::string code = "C" + std::to_string(1'000'000 + client);
                std::vector<db::Value> party(clients.definition().fields.size());
                party[at(clients, "Cli_code")] = db::Value(code);
                party[at(clients, "Cli_name")] = db::Value("Client " + std::to_string(client));
                party[at(clients, "Cli_tel")] = db::Value(std::string("514-555-0100"));
                party[at(clients, "Cli_current_bal")] = db::Value(db::Money::fromText("1.00"));
                clients.insert(party);
                for (std::int64_t n = 0; n < RowsPerClient && done < rows; ++n, ++done) {
                    std::vector<db::Value> row(clientRows.definition().fields.size());
                    const QDate date = first.addDays((client * 7 + n * 11) % 700);
                    row[at(clientRows, "Car_client")] = db::Value(code);
                    row[at(clientRows, "Car_invoice")] = db::Value(std::to_string(client * 5 + n / 4));
                    row[at(clientRows, "Car_ref")] = db::Value("R" + std::to_string(n % 4));
                    row[at(clientRows, "Car_date")] = db::Value(db::Date::fromQDate(date));
                    row[at(clientRows, "Car_du_date")] = db::Value(db::Date::fromQDate(date.addDays(30)));
                    row[at(clientRows, "Car_type")] = db::Value(std::string(types[n % 4]));
                    row[at(clientRows, "Car_amount")] =
                        db::Value(db::Money::fromText((n % 4 == 0 ? "" : "-") + std::to_string(10 + n) + ".25"));
                    clientRows.insert(row);
                }
            }
            transaction.commit();
        }
    });
}

void BM_AgingDetailPdf(benchmark::State& state)
{
    startOffscreenApplication();

    const std::int64_t rows = state.range(0);
    const auto folder = agingCompany(rows);
    const auto pdf = bench::freshFolder("aging") / "aging.pdf";
    const arap::AgingPeriods periods{{30, 60, 90, 120, 150}, {"Current", "31-60", "61-90", "91-120", "Over 120"}};
    arap::AgingSelection selection;
    selection.options.reportDate = QDate(2024, 12, 31);
    selection.reportDateText = QStringLiteral("31/12/2024");
    timeReportToPdf(state, folder, pdf, double(rows), [&](db::Database& company) {
        return arap::buildAgingDetail(company, periods, selection,
                                      {QStringLiteral("Aging benchmark"), QStringLiteral("ADMIN")});
    });
}

std::filesystem::path statementCompany(std::int64_t clients)
{
    return bench::keptCompany("statements-" + std::to_string(clients), "Statements benchmark",
                             [&](const std::filesystem::path&, const std::filesystem::path& company) {
        db::Owner owner;
        db::Database db(owner, company);
        db.open();
        db::Dataset cli(db);
        cli.setTableName("cli");
        cli.open();
        db::Dataset car(db);
        car.setTableName("car");
        car.open();
        db::Transaction t(db);
        for (std::int64_t n = 0; n < clients; ++n) {
            const std::string code = "C" + std::to_string(1'000'000 + n);
            cli.append();
            cli["Cli_code"].setAsText(code);
            cli["Cli_name"].setAsText("Client " + std::to_string(n));
            cli["Cli_adr1"].setAsText(std::to_string(n) + " Main Street");
            cli.post();
            for (int row = 0; row < 20; ++row) {
                const bool sale = row % 2 == 0;
                car.append();
                car["Car_client"].setAsText(code);
                car["Car_invoice"].setAsText(std::to_string(10'000 + row / 2));
                car["Car_ref"].setAsText(std::to_string(row));
                car["Car_date"].setAsDate(db::Date(2026, 1 + row / 8, 1 + row));
                car["Car_type"].setAsText(sale ? "1" : "2");
                if (sale)
                    car["Car_du_date"].setAsDate(db::Date(2026, 2 + row / 8, 1 + row));
                car["Car_amount"].setAsMoney(db::Money::fromText(sale ? "250.00" : "-100.00"));
                car.post();
            }
        }
        t.commit();
    });
}

void BM_StatementsPdf(benchmark::State& state)
{
    startOffscreenApplication();

    const std::int64_t clients = state.range(0);
    const auto folder = statementCompany(clients);
    const auto pdf = bench::freshFolder("statements") / "statements.pdf";
    ar::StatementSelection selection;
    selection.printDate = QDate(2026, 6, 30);
    selection.printDateText = QStringLiteral("30/06/2026");
    selection.yearlyRate = db::Money::fromText("12");
    int pages = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        db::Owner owner;
        db::Database company(owner, folder);
        company.open();
        db::Database root(owner, folder.parent_path() / "data");
        root.open();
        auto document = ar::buildStatements({company, root, 1}, selection);
        const Outcome outcome = runToPdf(document->report, QString::fromStdString(pdf.string()));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (outcome.result.status != RunStatus::Completed)
            state.SkipWithError("the statements did not complete");
        pages = outcome.result.pageCount;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["pages_per_s"] = double(pages) * double(state.iterations()) / seconds;
    state.counters["s_per_1000_clients"] = seconds / double(state.iterations()) / double(clients) * 1000.0;
    state.counters["pages"] = pages;
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}

// The company of `lines` invoice lines in the history: written as open invoices by
// generate_postings, moved by the invoicing month end, once and kept.
std::filesystem::path registerHistoryCompany(std::int64_t lines)
{
    return bench::keptCompany("register-history-" + std::to_string(lines), "Register benchmark",
                             [&](const std::filesystem::path& dataRoot, const std::filesystem::path& folder) {
        const QString generator = QCoreApplication::applicationDirPath() + QStringLiteral("/generate_postings");
        const int status = QProcess::execute(generator, {QString::fromStdString(dataRoot.string()), QStringLiteral("1"),
                                                         QStringLiteral("0"), QStringLiteral("--clients"),
                                                         QStringLiteral("1000"), QStringLiteral("--invoice-lines"),
                                                         QString::number(lines)});
        if (status != 0)
            throw std::runtime_error("generate_postings failed");
        db::Owner owner;
        db::Database company(owner, folder);
        company.open();
        kitcore::ScriptedLockWait wait;
        if (inv::runInvoicingMonthEnd(company, db::Date(2026, 1, 31), inv::invoicingPeriod(company), wait).outcome != inv::ClosingOutcome::Done)
            throw std::runtime_error("the invoicing month end did not run");
    });
}

void BM_RegisterHistoryPdf(benchmark::State& state)
{
    startOffscreenApplication();

    const std::int64_t lines = state.range(0);
    const auto folder = registerHistoryCompany(lines);
    const auto pdf = bench::freshFolder("register") / "register.pdf";
    inv::RegisterSelection selection;
    selection.current = false;
    timeReportToPdf(state, folder, pdf, double(lines), [&](db::Database& company) {
        return inv::buildRegister(company, selection, {QStringLiteral("Register benchmark"), QStringLiteral("ADMIN")},
                                  inv::TaxHeadings::Canadian);
    });
}

BENCHMARK(BM_GeneralLedgerReportPdf)->Arg(100'000)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK(BM_UserReportPdf)->Arg(10'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK(BM_ClientListPdf)->Arg(10'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK(BM_AgingDetailPdf)->Arg(100'000)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK(BM_StatementsPdf)->Arg(1'000)->Arg(10'000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK(BM_LedgerReportPdf)->Arg(100'000)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK(BM_RegisterHistoryPdf)->Arg(100'000)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace


// BM_StatementConsolidation: a financial statement printed as its module runs it, over 1 or 10
// companies: the stored template of 500 tags (each detail tag summing 5 accounts, every tenth tag a
// total) read from the current company, each chosen company of 2,000 accounts opened and read, the
// amounts added together and the filled document made. The companies and the template are made once
// and kept.
namespace {

constexpr int StatementAccounts = 2'000;
constexpr int StatementTags = 500;
const QString ConsolidatedStatement = QStringLiteral("Consolidated");

void storeConsolidatedStatement(db::Database& company)
{
    QTextDocument text;
    QTextCursor cursor(&text);
    for (int t = 1; t <= StatementTags; ++t) {
        if (t > 1)
            cursor.insertBlock();
        cursor.insertText(QStringLiteral("Line %1 ").arg(t));
        ledger::insertTag(cursor, t);
    }
    std::vector<ledger::StoredTag> tags;
    for (int t = 1; t <= StatementTags; ++t) {
        const bool total = t % 10 == 0;
        std::string accounts;
        for (int a = 0; !total && a < 5; ++a)
            accounts += std::to_string(100'000 + (t * 5 + a) % StatementAccounts) + "\n";
        tags.push_back({t, total ? "10 Total Year to Date" : "04 Year to Date", true, 1, accounts});
    }
    ledger::storeStatement(company, ConsolidatedStatement, text, tags);
}

// The data root with `count` companies of 2,000 accounts; company 1 holds the statement.
std::filesystem::path statementDataRoot(int count)
{
    const auto dataRoot = bench::keptFolder("statement-companies") / "data";
    if (!std::filesystem::exists(dataRoot))
        companydb::createDataRoot(dataRoot);
    for (int code = 1; code <= count; ++code) {
        const auto folder = companydb::companyFolder(dataRoot, code);
        if (!std::filesystem::exists(folder))
            companydb::createCompany(dataRoot, {code, "Statement " + std::to_string(code), 10, true});
        db::Owner owner;
        db::Database company(owner, folder);
        company.open();
        if (!std::filesystem::exists(folder / "accounts-ready")) {
            company.startTransaction();
            db::Table glm(company, "glm");
            // The fields in their order: account, description, type, summarize, then Glm_current1.
            for (int i = 0; i < StatementAccounts; ++i)
                glm.insert({std::int64_t(100'000 + i), "Account " + std::to_string(i), "Expense", "",
                            db::Money::fromRaw(std::int64_t(i * 37 + code) * 10'000 + 25)});
            company.commit();
            std::ofstream(folder / "accounts-ready") << StatementAccounts << "\n";
        }
        if (code == 1 && !std::filesystem::exists(folder / "statement-ready")) {
            storeConsolidatedStatement(company);
            std::ofstream(folder / "statement-ready") << StatementTags << "\n";
        }
        company.close();
    }
    return dataRoot;
}

void BM_StatementConsolidation(benchmark::State& state)
{
    startOffscreenApplication();

    const int count = int(state.range(0));
    const auto dataRoot = statementDataRoot(count);
    gl::StatementChoice choice{ConsolidatedStatement, QStringLiteral("30/06/2026"), QStringLiteral("6"), {}};
    for (int code = 1; code <= count; ++code)
        choice.companies.push_back(code);
    const l10n::Formatter formatter;
    // The module works in the current company, open while it runs.
    db::Owner owner;
    db::Database current(owner, companydb::companyFolder(dataRoot, 1));
    current.open();
    for (auto _ : state) {
        const auto filled = gl::runStatement(current, dataRoot, choice, [](int) { return true; }, formatter);
        if (!filled)
            state.SkipWithError("the statement did not run");
        benchmark::DoNotOptimize(filled.get());
    }
    current.close();
}

} // namespace

BENCHMARK(BM_StatementConsolidation)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
