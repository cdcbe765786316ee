// User-defined reports built from their definitions on the report fixture company and read back
// from their PDF: columns, totals and the record count, the clients' criteria, and definitions or
// criteria that try to pass for SQL or name fields the ledger does not have.
#include "ReportCompany.h"
#include "ReportText.h"
#include "ModuleFixture.h"
#include "UserReport.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "l10n/LanguageManager.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace tamdesk::gl::test {
namespace {

using exporting::test::printedText;
using namespace tamdesk::test;
using db::Value;

// One fixture client, every field as text: SetUp reads balance and year-to-date with
// Money::fromText, last sale with Date::fromIsoText, and stores the rest as plain text.
struct Client {
    const char* code;
    const char* name;
    const char* territory;
    const char* balance;
    const char* salesrep;
    const char* lastSale;
    const char* salesYtd;
};

// Territories of one, two and three characters, a zero balance on C005, salesreps R1 to R3, last
// sales on both sides of February 2026 and year-to-date amounts on the bounds the tests use let
// each criterion split these five clients.
const Client clients[] = {
    {"C001", "Alpha Ltd", "A1", "100.00", "R1", "2026-01-15", "1000.00"},
    {"C002", "Bravo Inc", "AB", "250.50", "R2", "2026-03-01", "5000.00"},
    {"C003", "Charlie Co", "B1", "75.00", "R2", "2025-11-30", "250.00"},
    {"C004", "Delta Corp", "A", "10.00", "R3", "2026-02-10", "0.00"},
    {"C005", "Echo Ltd", "A2", "0.00", "R1", "2026-02-28", "99.99"},
};

// Adds the five clients to the company's "cli" table before each test and builds reports from
// column lists.
class UserReportTest : public ReportCompanyTest {
protected:
    void SetUp() override
    {
        ReportCompanyTest::SetUp();
        db::Table rows(company, "cli");
        for (const Client& client : clients) {
            // One default Value per field of the table's definition, so only the named columns are
            // filled, by their index; the other fields keep default Values.
            std::vector<Value> row(rows.definition().fields.size());
            row[size_t(rows.fieldIndex("Cli_code"))] = Value(client.code);
            row[size_t(rows.fieldIndex("Cli_name"))] = Value(client.name);
            row[size_t(rows.fieldIndex("Cli_terr"))] = Value(client.territory);
            row[size_t(rows.fieldIndex("Cli_current_bal"))] = Value(db::Money::fromText(client.balance));
            row[size_t(rows.fieldIndex("Cli_salesrep"))] = Value(client.salesrep);
            row[size_t(rows.fieldIndex("Cli_date_last_sale"))] = Value(db::Date::fromIsoText(client.lastSale));
            row[size_t(rows.fieldIndex("Cli_sales_ytd"))] = Value(db::Money::fromText(client.salesYtd));
            rows.insert(row);
        }
    }

    std::unique_ptr<UserReportDocument> build(ReportDomain domain, const std::vector<ReportColumn>& columns,
                                              const ReportCriteria& criteria = {})
    {
        // The first and third title lines are set and the second left empty; the header test
        // relies on that gap. The column list becomes the layout, and the company name is printed
        // in the header.
        ReportDefinitionRow definition;
        definition.titles[0] = QStringLiteral("Chart of accounts");
        definition.titles[2] = QStringLiteral("Third line");
        definition.layout = writeLayout(columns);
        return buildUserReport(company, domain, definition, criteria, {"Fixture Company", "ADMIN"});
    }

    // A digest of every file of the company folder: what is stored, byte for byte.
    QByteArray storedDigest() const
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QStringList files;
        for (QDirIterator it(QString::fromStdString(companyFolder(1).string()), QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            files << it.next();
        // Sorting makes the digest independent of the order the iterator returns files in.
        files.sort();
        for (const QString& file : files) {
            if (file.endsWith(QLatin1String("-shm")) || file.endsWith(QLatin1String(".lck")))
                continue; // the engine's shared-memory and lock files, not data
            QFile data(file);
            // Each path is hashed ahead of its bytes, so a file added, removed or renamed changes
            // the digest as well as changed content; a file that does not open is left out.
            if (data.open(QIODevice::ReadOnly))
                hash.addData(file.toUtf8() + data.readAll());
        }
        return hash.result();
    }

};

TEST_F(UserReportTest, AccountsWithATotalPrintRowsTotalAndRecordCount)
{
    ReportCriteria criteria;
    criteria.accounts.accountType = 1; // assets
    // Account type 1 keeps 1010 and 1200 only (2100 must not print). Only the year-to-date column
    // has its last member true, and its total 2,600.00 + 1,075.00 = 3,675.00 prints on a line of
    // its own.
    auto document = build(ReportDomain::Accounts, {{"Glm_account", "Account", 0, 80, false},
                                                   {"Glm_description", "Description", 85, 200, false},
                                                   {"Glm_tot_ytd", "Year, to date", 290, 120, true}},
                          criteria);
    EXPECT_TRUE(document->warnings.isEmpty()) << document->warnings.join('\n').toStdString();
    const auto printed = printedText(document->report);
    ASSERT_EQ(printed.pages, 1);
    // Captions and cells of a printed line are read joined by single spaces, as in "Account
    // Description Year, to date".
    for (const char* line : {"Fixture Company", "Chart of accounts", "Third line", "Account Description Year, to date",
                             "1010 Bank $2,600.00", "1200 Accounts receivable $1,075.00", "$3,675.00",
                             "Number of records printed 2"})
        EXPECT_TRUE(printed.hasLine(line)) << line << "\n" << printed.text().toStdString();
    EXPECT_FALSE(printed.text().contains("2100"));
}

// The runner's page header: its date, time and page captions exactly, blanks included, in both
// languages, and the report's title lines in bold.
TEST_F(UserReportTest, PageHeaderCaptionsAndBoldTitles)
{
    // The time caption is the only caption expected to differ between English and French.
    struct Case {
        int language;
        const char* time;
    };
    auto& languages = l10n::LanguageManager::instance();
    // The language in force is saved and put back after the loop, so later tests run in it.
    const int before = languages.currentLanguage().id;
    for (const Case c : {Case{l10n::English, "Time: %1"}, Case{l10n::French, "Heure : %1"}}) {
        languages.setCurrent(c.language);
        auto document = build(ReportDomain::Accounts, {{"Glm_account", "Account", 0, 80, false}});
        const report::Band& header = document->report.pageHeader();
        // Three blanks between "Date" and its value are expected exactly.
        EXPECT_EQ(header.item("QRSysData1")->caption, "Date   %1");
        EXPECT_EQ(header.item("QRSysData2")->caption, c.time);
        EXPECT_EQ(header.item("QRSysData3")->caption, "Page %1");
        for (const char* title : {"QRTitle1", "QRTitle3"}) {
            ASSERT_NE(header.item(title), nullptr) << title;
            ASSERT_TRUE(header.item(title)->font.has_value()) << title;
            EXPECT_TRUE(header.item(title)->font->bold) << title;
        }
        EXPECT_EQ(header.item("QRTitle2"), nullptr); // an empty title line is not printed
    }
    languages.setCurrent(before);
}

TEST_F(UserReportTest, TerritoryPatternAndCodeRangeChooseTheClients)
{
    struct Case {
        QString pattern, fromCode, toCode;
        bool zeroBalances;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {"A??", "", "", false, {"C001 Alpha Ltd", "C002 Bravo Inc", "C004 Delta Corp", "Number of records printed 3"},
         {"C003", "C005"}},
        {"A??", "", "", true, {"C005 Echo Ltd", "Number of records printed 4"}, {"C003"}},
        {"?", "", "", false, {"C004 Delta Corp", "Number of records printed 1"}, {"C001", "C002"}},
        {"", "C002", "C003", false, {"C002 Bravo Inc", "C003 Charlie Co"}, {"C001", "C004"}},
    };
    for (const Case& c : cases) {
        ReportCriteria criteria;
        criteria.parties.territoryPattern = c.pattern;
        criteria.parties.fromCode = c.fromCode;
        criteria.parties.toCode = c.toCode;
        criteria.parties.printZeroBalance = c.zeroBalances;
        auto document = build(ReportDomain::Clients,
                              {{"Cli_code", "Code", 0, 60, false}, {"Cli_name", "Name", 65, 200, false}}, criteria);
        const auto printed = printedText(document->report);
        for (const char* line : c.present)
            EXPECT_TRUE(printed.hasLine(line)) << c.pattern.toStdString() << ": " << line << "\n"
                                               << printed.text().toStdString();
        for (const char* text : c.absent)
            EXPECT_FALSE(printed.text().contains(text)) << c.pattern.toStdString() << ": " << text;
    }
}

TEST_F(UserReportTest, SalesrepLastSaleAndYearToDateBoundsChooseTheClients)
{
    struct Case {
        const char* what;
        QString fromSalesrep, toSalesrep;
        bool dateRange;
        QDate fromDate, toDate;
        QString fromYtd, toYtd;
        std::vector<const char*> printed;
    };
    // A default-constructed QDate is null and stands for a date left out.
    const QDate none;
    // Traced on the fixture, R2 to R3 takes C002 to C004, and R3 with no upper salesrep is open
    // above. Last sales from 1 to 28 February give C004 (10 Feb) and C005 (28 Feb), both ends
    // included. Dates with the range left unchecked are ignored. Year-to-date 250 to 1000 gives
    // C003 and C001, both bounds included. An unreadable lower bound "abc" counts as 0 and " 99.99
    // " as 99.99, giving C004 and C005.
    const Case cases[] = {
        {"salesrep range", "R2", "R3", false, none, none, "", "", {"C002", "C003", "C004"}},
        {"lower salesrep only", "R3", "", false, none, none, "", "", {"C004"}},
        {"last sale in range", "", "", true, QDate(2026, 2, 1), QDate(2026, 2, 28), "", "", {"C004", "C005"}},
        {"range left unchecked", "", "", false, QDate(2026, 2, 1), QDate(2026, 2, 1), "", "",
         {"C001", "C002", "C003", "C004", "C005"}},
        // A date that does not read stands for today: everything sold before today.
        {"open upper date", "", "", true, QDate(2026, 1, 1), none, "", "", {"C001", "C002", "C004", "C005"}},
        {"ytd bounds inclusive", "", "", false, none, none, "250", "1000", {"C001", "C003"}},
        {"ytd bound not a number", "", "", false, none, none, "abc", " 99.99 ", {"C004", "C005"}},
    };
    for (const Case& c : cases) {
        ReportCriteria criteria;
        PartyCriteria& p = criteria.parties;
        p.fromSalesrep = c.fromSalesrep;
        p.toSalesrep = c.toSalesrep;
        p.dateRange = c.dateRange;
        p.fromLastDate = c.fromDate;
        p.toLastDate = c.toDate;
        p.fromYtd = c.fromYtd;
        p.toYtd = c.toYtd;
        // Zero balances are printed so that C005's 0.00 balance never hides it from these cases.
        p.printZeroBalance = true;
        auto document = build(ReportDomain::Clients, {{"Cli_code", "Code", 0, 60, false}}, criteria);
        const QString text = printedText(document->report).text();
        QStringList printed;
        // Codes are collected in fixture order, so each case must list its expected codes in that
        // order.
        for (const Client& client : clients)
            if (text.contains(client.code))
                printed << client.code;
        QStringList expected;
        for (const char* code : c.printed)
            expected << code;
        EXPECT_EQ(printed, expected) << c.what;
    }
}

TEST_F(UserReportTest, YearToDateBoundsAndEmployeeRangeRules)
{
    struct Ytd {
        QChar decimalSeparator;
        const char* typed;
        YtdBound bound;
        const char* used;
        const char* amount; // the bound compared, exactly
    };
    // An empty or unreadable lower bound becomes "0" and an empty upper "999999999". Surrounding
    // blanks stay in the text but not in the amount. With '.' in force, "1,000" reads as 1000.
    // With ',' in force, "1500,25" reads as 1500.25, but "1 500,25" does not read and falls back
    // to 0.
    const Ytd bounds[] = {
        {u'.', "", YtdBound::Lower, "0", "0"},
        {u'.', "", YtdBound::Upper, "999999999", "999999999"},
        {u'.', "abc", YtdBound::Lower, "0", "0"},
        {u'.', " 12.50 ", YtdBound::Upper, " 12.50 ", "12.50"},
        {u'.', "-3", YtdBound::Lower, "-3", "-3"},
        {u'.', "1,000", YtdBound::Upper, "1,000", "1000"}, // grouped as amounts are shown
        {u'.', "0.0001", YtdBound::Lower, "0.0001", "0.0001"},
        // Typed with the decimal comma in force, as an amount field takes it.
        {u',', "1500,25", YtdBound::Lower, "1500,25", "1500.25"},
        {u',', "1 500,25", YtdBound::Lower, "0", "0"},
    };
    auto& languages = l10n::LanguageManager::instance();
    // The separator in force is swapped for each case and restored after the loop.
    const QChar separatorInForce = languages.formats().decimalSeparator;
    for (const Ytd& c : bounds) {
        languages.formats().decimalSeparator = c.decimalSeparator;
        EXPECT_EQ(ytdBoundText(c.typed, c.bound), c.used) << "'" << c.typed << "'";
        EXPECT_EQ(ytdBoundAmount(c.typed, c.bound), db::Money::fromText(c.amount)) << "'" << c.typed << "'";
    }
    languages.formats().decimalSeparator = separatorInForce;

    struct Range {
        const char* from;
        const char* to;
        bool crossed;
    };
    // Bounds cross only when both are non-blank and from sorts after to. "  " counts as blank. The
    // comparison is case-sensitive: "e01" sorts after "E01" because lowercase letters come after
    // uppercase ones.
    const Range ranges[] = {{"E02", "E01", true}, {"E01", "E02", false}, {"E02", "", false},
                            {"", "E01", false},   {"  ", "E01", false},  {"e01", "E01", true}};
    for (const Range& c : ranges)
        EXPECT_EQ(employeeBoundsCrossed(c.from, c.to), c.crossed) << c.from << " " << c.to;
}

TEST_F(UserReportTest, TerritoryPatternsCompareTheFirstThreePositions)
{
    struct Case {
        const char* pattern;
        const char* territory;
        bool matches;
    };
    // Read from the cases, '?' matches a character or a missing one. A position past the pattern's
    // end matches only a missing character, so "AB" fails on "ABC". Anything after the third
    // position is ignored, so "ABC" matches "ABCD".
    const Case cases[] = {{"A??", "A", true},   {"A??", "AB1", true}, {"A??", "B1", false}, {"?", "A", true},
                          {"?", "AB", false},   {"?B", "AB", true},   {"???", "", true},    {"AB", "ABC", false},
                          {"ABC", "ABCD", true}};
    for (const Case& c : cases)
        EXPECT_EQ(territoryMatches(c.pattern, c.territory), c.matches) << c.pattern << " " << c.territory;
}

TEST_F(UserReportTest, UnknownFieldsAndSqlTextPrintSafelyAndChangeNothingStored)
{
    // Taken before any report is built, so the final comparison covers both builds.
    const QByteArray before = storedDigest();
    ReportCriteria criteria;
    criteria.parties.fromCode = QStringLiteral("' OR 1=1 --");
    criteria.parties.territoryPattern = QStringLiteral("'; DROP TABLE cli; --");
    auto document = build(ReportDomain::Clients,
                          {{"Cli_code", "x\"); DELETE FROM cli; --", 0, 60, false},
                           {"Cli_name FROM cli; DROP TABLE cli; --", "Name", 65, 200, false},
                           {"Cli_nothing", "Nothing", 270, 80, true},
                           {"Cli_current_bal", "Balance' OR '1'='1", 355, 100, true}},
                          criteria);
    // Each unknown field name gives one warning, in column order. Captions holding quotes and SQL
    // words are not field names and raise none.
    ASSERT_EQ(document->warnings.size(), 2);
    EXPECT_TRUE(document->warnings[0].contains("Cli_name FROM cli; DROP TABLE cli; --"));
    EXPECT_TRUE(document->warnings[1].contains("Cli_nothing"));
    // The crafted criteria are compared as text: nothing passes them, so nothing prints.
    EXPECT_EQ(printedText(document->report).pages, 0);

    criteria = {};
    // Built with no criteria, so four of the five clients print; C005's zero balance keeps it out
    // when zero balances are not asked for.
    auto plain = build(ReportDomain::Clients, {{"Cli_code", "x\"); DELETE FROM cli; --", 0, 160, false},
                                               {"Cli_current_bal", "Balance' OR '1'='1", 165, 100, true}});
    const auto printed = printedText(plain->report);
    // The crafted captions print as given, joined by a space on the header line.
    EXPECT_TRUE(printed.hasLine("x\"); DELETE FROM cli; -- Balance' OR '1'='1")) << printed.text().toStdString();
    EXPECT_TRUE(printed.hasLine("Number of records printed 4")) << printed.text().toStdString();
    // The company is closed before the second digest, so the comparison is made on the files as
    // they stand once the company is closed.
    company.close();
    EXPECT_EQ(storedDigest(), before);
}

TEST_F(UserReportTest, AnEmployeeWithoutNetPayPrintsZeroAndTheRangeHolds)
{
    // Three employees get only a code and a name; net pay is left as the row's default Value.
    db::Table rows(company, "emp");
    for (const char* code : {"E01", "E02", "E03"}) {
        std::vector<Value> row(rows.definition().fields.size());
        row[size_t(rows.fieldIndex("Emp_Code"))] = Value(code);
        row[size_t(rows.fieldIndex("Emp_Name"))] = Value(std::string("Worker ") + code);
        rows.insert(row);
    }
    ReportCriteria criteria;
    // The lower bound has blanks around it and the upper is empty. The range is expected to start
    // at E02 and stay open above, giving E02 and E03, each with net $0.00 and a $0.00 total.
    criteria.employees = {QStringLiteral(" E02 "), QString()};
    auto document = build(ReportDomain::Employees,
                          {{"Emp_Code", "Code", 0, 60, false}, {"Emp_Name", "Name", 65, 150, false},
                           {"Emp_Net", "Net", 220, 80, true}},
                          criteria);
    EXPECT_TRUE(document->warnings.isEmpty()) << document->warnings.join('\n').toStdString();
    const auto printed = printedText(document->report);
    for (const char* line : {"E02 Worker E02 $0.00", "E03 Worker E03 $0.00", "$0.00", "Number of records printed 2"})
        EXPECT_TRUE(printed.hasLine(line)) << line << "\n" << printed.text().toStdString();
    EXPECT_FALSE(printed.text().contains("E01"));
}

} // namespace
} // namespace tamdesk::gl::test
