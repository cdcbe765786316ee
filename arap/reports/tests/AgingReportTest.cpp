// The aging reports read back from their PDF on the list company with rows of both ledgers, in
// folders and on the server: each client's or supplier's six totals and the report's, against sums
// computed independently by the storage's own date arithmetic over the same rows; the selection.
#include "arap/reports/AgingReport.h"

#include "ListCompany.h"
#include "ReportText.h"
#include "TestStorage.h"

#include "db/Dataset.h"
#include "db/Transaction.h"
#include "report/Run.h"
#include "companydb/Schema.h"
#include "db/Catalogue.h"
#include "l10n/LanguageManager.h"

#include <QDir>

#include <map>

namespace tamdesk::arap::test {
namespace {

using db::Date;
using db::Money;
using db::Value;
using exporting::test::PrintedReport;
using exporting::test::printedText;
using subledger::Side;

// Every report here is run as of this date; the SQL in independentTotals spells the same day as
// '2024-03-31', so both must change together.
const QDate ReportDate(2024, 3, 31);
// The SQL bounds in independentTotals copy these limits by hand (30, 60, 90, 120, then past 120),
// so a change here needs the same change there.
const AgingPeriods Periods{{30, 60, 90, 120, 150}, {"Current", "31-60", "61-90", "91-120", "Over 120"}};

// One stored row of either ledger: the amount is text for Money::fromText, and type is the stored
// type code.
struct StoredRow {
    const char* party;
    const char* invoice;
    const char* reference;
    Date date;
    const char* type;
    const char* amount;
};

// An invoice's first row in index order is its earliest, so that the independent sums may age
// every row of an invoice from the invoice's earliest date.
const StoredRow clientRows[] = {
    {"C001", "100", "INV", Date(2024, 3, 1), "1", "1000.00"},  {"C001", "100", "PMT1", Date(2024, 3, 20), "2", "-400.00"},
    {"C001", "101", "INV", Date(2024, 1, 15), "1", "250.00"},  {"C001", "102", "INV", Date(2023, 10, 1), "1", "1075.50"},
    {"C001", "103", "INV", Date(2024, 4, 1), "1", "60.00"},    {"C002", "100", "INV", Date(2024, 2, 1), "1", "500.00"},
    {"C002", "200", "DM", Date(2023, 12, 31), "4", "20.00"},   {"C003", "300", "INV", Date(2024, 3, 15), "1", "99.99"},
    {"C004", "100", "INV", Date(2024, 1, 31), "1", "10.00"},   {"C004", "400", "X", Date(2024, 1, 30), "6", "5.00"},
    {"C006", "600", "INV", Date(2024, 4, 15), "1", "45.00"},
};
// F002's advance carries its own invoice number, so it ages from its own date: 25/03 to 31/03 is 6
// days, as the detailed report prints it. F003 has no rows at all and appears only through its
// balance.
const StoredRow supplierRows[] = {
    {"F001", "P1", "INV", Date(2024, 2, 15), "1", "300.00"}, {"F001", "P1", "PMT", Date(2024, 3, 10), "2", "-100.00"},
    {"F001", "P2", "INV", Date(2024, 3, 1), "1", "200.00"},  {"F002", "Q1", "INV", Date(2023, 12, 1), "1", "2500.00"},
    // An advance: cheque 1005's payment on account, a row of its own that no invoice settles.
    {"F002", "1005", "1005", Date(2024, 3, 25), "2", "-150.00"},
};

// Each test gets the list company with both ledgers filled, plus helpers that print a report and
// compute its expected totals in SQL directly.
class AgingReportTest : public ListCompanyTest {
protected:
    // Creates the receivables and payables row tables, then stores the rows, balances and one
    // comment.
    void SetUp() override
    {
        ListCompanyTest::SetUp();
        // When the base fixture skipped the test, nothing is created.
        if (IsSkipped())
            return;
        for (const char* table : {"car", "cap"})
            company.catalogue().create(companydb::Schema::installed().table(table));
        // All the inserts and field edits share one transaction and are committed only at the end,
        // so the rows and balances are stored together.
        db::Transaction transaction(company);
        for (const StoredRow& row : clientRows)
            insertRow(Side::Receivables, row);
        for (const StoredRow& row : supplierRows)
            insertRow(Side::Payables, row);
        // C003 owes nothing by its balance, whatever its rows say; so does F003.
        for (const char* client : {"C001", "C002", "C004", "C005", "C006"})
            setBalance("cli", client, "1.00");
        for (const char* supplier : {"F001", "F002"})
            setBalance("sup", supplier, "1.00");
        // F003 gets an explicit zero, so the detailed report heads it only when zero balances are
        // asked for.
        setBalance("sup", "F003", "0.00");
        // CommentsUnderTheHeadingOrTheSummaryLine expects this text on the line after C001.
        setField("cli", "C001", "Cli_comments", Value("Pays late"));
        transaction.commit();
    }

    void insertRow(Side side, const StoredRow& row)
    {
        // The party column is named by the side's tables; the other columns are the row prefix
        // plus invoice, ref, date, type or amount.
        const std::string prefix = subledger::tablesOf(side).rowPrefix;
        insert(subledger::tablesOf(side).rows, {{subledger::tablesOf(side).rowParty, Value(row.party)},
                                                {prefix + "invoice", Value(row.invoice)},
                                                {prefix + "ref", Value(row.reference)},
                                                {prefix + "date", Value(row.date)},
                                                {prefix + "type", Value(row.type)},
                                                {prefix + "amount", Value(Money::fromText(row.amount))}});
    }

    // Opens the party table on its primary index, finds the code and changes one field; if the
    // code is missing, the test fails at the ASSERT and the field is left as it was.
    void setField(const char* table, const char* code, const std::string& field, const Value& value)
    {
        db::Dataset parties(company);
        parties.setTableName(table);
        parties.open();
        ASSERT_TRUE(parties.findKey({Value(code)}));
        parties.edit();
        parties.field(field).setValue(value);
        parties.post();
    }

    void setBalance(const char* table, const char* code, const char* balance)
    {
        // The balance column is Cli_current_bal or Sup_current_bal, picked by comparing the table
        // name to cli.
        setField(table, code, std::string(table == std::string("cli") ? "Cli" : "Sup") + "_current_bal",
                 Value(Money::fromText(balance)));
    }

    // Every party of one side as of ReportDate, with no older-than choice, no due-date aging and
    // no subsequent rows; tests change the fields they need afterwards.
    static AgingSelection selection(Side side, AgingReport report)
    {
        AgingSelection chosen;
        chosen.options = AgingOptions{side, report, ReportDate, std::nullopt, false, false};
        // The date as typed, which the report prints in its heading as Date : 31/03/2024.
        chosen.reportDateText = "31/03/2024";
        return chosen;
    }

    // Builds the detailed or summary document according to options.report, may keep a PDF of it,
    // then lays it out again to text for the checks.
    PrintedReport print(const AgingSelection& chosen)
    {
        auto document = chosen.options.report == AgingReport::Detailed
                            ? buildAgingDetail(company, Periods, chosen, {"Aging Company", "ADMIN"})
                            : buildAgingSummary(company, Periods, chosen, {"Aging Company", "ADMIN"});
        // With TAMDESK_SNAPSHOT_DIR set, the report is also kept there as a PDF to look at.
        if (const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR"); !snapshots.isEmpty()) {
            const auto& test = *::testing::UnitTest::GetInstance()->current_test_info();
            // Each file is named after the test with a running count, so several prints in one
            // test don't overwrite one another.
            report::runToPdf(document->report, QDir(snapshots).filePath(QStringLiteral("%1-%2.pdf")
                                                                            .arg(test.name())
                                                                            .arg(++snapshots_)));
        }
        return printedText(document->report);
    }
    // Counts this test's snapshots; each fixture object starts again at zero.
    int snapshots_ = 0;

    // Per selected party (and "TOTAL" for the report), the six sums as the report prints them:
    // every row up to the report date, aged from its invoice's earliest row by the storage's own
    // day count, the parties with a balance.
    std::map<QString, QString> independentTotals(Side side)
    {
        const subledger::SideTables& tables = subledger::tablesOf(side);
        const std::string rows = tables.rows, parties = tables.parties;
        const std::string p = rows + "_", q = parties + "_", party = tables.rowParty;
        // The age in days as of the report date: on the server by subtracting dates, otherwise by
        // SQLite's julianday difference cut to an integer.
        const std::string age = db::test::onTestServer() ? "(DATE '2024-03-31' - b.b::date)"
                                                         : "CAST(julianday('2024-03-31') - julianday(b.b) AS INTEGER)";
        // Builds the text SUM(amt) || '|' || SUM(first column) and so on, so that each group comes
        // back as one '|'-separated text of six sums.
        const std::string column = [&] {
            std::string sums = "SUM(amt)";
            const char* bounds[] = {"age <= 30", "age > 30 AND age <= 60", "age > 60 AND age <= 90",
                                    "age > 90 AND age <= 120", "age > 120"};
            for (const char* bound : bounds)
                sums += " || '|' || SUM(CASE WHEN " + std::string(bound) + " THEN amt ELSE 0 END)";
            return sums;
        }();
        // kept holds the rows up to the report date of parties with a nonzero balance; base finds
        // each invoice's earliest date per party; aged joins each row to that date. C001's payment
        // of 20/03 gets base 01/03 and so ages 30 days.
        const std::string aged =
            "WITH kept AS (SELECT r." + party + " AS party, r." + p + "invoice AS inv, r." + p
            + "date AS d, r." + p + "amount AS amt FROM " + rows + " r JOIN " + parties + " c ON c." + q
            + "code = r." + party + " WHERE r." + p + "date <= '2024-03-31' AND c." + q
            + "current_bal <> 0), base AS (SELECT party, inv, MIN(d) AS b FROM kept GROUP BY party, inv), "
            + "aged AS (SELECT k.party, k.amt, " + age
            + " AS age FROM kept k JOIN base b ON b.party = k.party AND b.inv = k.inv) ";
        std::map<QString, QString> totals;
        // Splits the six sums and formats each stored ten-thousandths value the way the report
        // prints money, joined by blanks.
        const auto printed = [](const std::string& sums) {
            QStringList amounts;
            for (const QString& raw : QString::fromStdString(sums).split('|'))
                amounts << money(raw.toLongLong());
            return amounts.join(' ');
        };
        // One line per party: the first '|' field is the party code, the rest are its six sums.
        for (const std::string& line : stored(aged + "SELECT party || '|' || " + column + " FROM aged GROUP BY party"))
            totals[QString::fromStdString(line).section('|', 0, 0)] =
                printed(QString::fromStdString(line).section('|', 1).toStdString());
        // Without GROUP BY the same sums run over every aged row and give the report's totals,
        // kept under TOTAL.
        for (const std::string& line : stored(aged + "SELECT " + column + " FROM aged"))
            totals["TOTAL"] = printed(line);
        return totals;
    }

    // "$1,234.56" from ten-thousandths.
    static QString money(qint64 tenThousandths)
    {
        // Integer division drops the last two digits toward zero: 10000000 ten-thousandths give
        // 100000 cents, printed as $1,000.00.
        const qint64 cents = tenThousandths / 100;
        QString whole = QString::number(std::abs(cents) / 100);
        // Commas go in from the right every three digits, so 1234567 becomes 1,234,567.
        for (int at = int(whole.size()) - 3; at > 0; at -= 3)
            whole.insert(at, ',');
        // The sign goes before the dollar sign, as in -$400.00, and the cents are zero-padded to
        // two digits.
        return QStringLiteral("%1$%2.%3").arg(cents < 0 ? "-" : "", whole).arg(std::abs(cents) % 100, 2, 10, QChar('0'));
    }

    // The six amounts a line ends with, when it ends with six.
    static std::optional<QString> sixAmounts(const QString& line)
    {
        // Lines are split on single blanks. A line with fewer than six words, or with any of its
        // last six words lacking a dollar sign, gives nothing.
        const QStringList words = line.split(' ');
        if (words.size() < 6)
            return std::nullopt;
        const QStringList last = words.mid(words.size() - 6);
        for (const QString& word : last)
            if (!word.contains('$'))
                return std::nullopt;
        return last.join(' ');
    }

    // Per party (by the code its heading or line starts with) and "TOTAL", the printed six totals.
    static std::map<QString, QString> printedTotals(const PrintedReport& printed, AgingReport report)
    {
        std::map<QString, QString> totals;
        QString party;
        for (const QString& line : printed.lines()) {
            // A party's line or heading starts with a four-character code beginning C00 or F00; a
            // line starting TOTAL gives the report's totals, or an empty text when it does not end
            // with six amounts.
            const QString first = line.section(' ', 0, 0);
            if (first == "TOTAL") {
                totals["TOTAL"] = sixAmounts(line).value_or(QString());
                continue;
            }
            const bool code = (first.startsWith("C00") || first.startsWith("F00")) && first.size() == 4;
            // In the summary, each party's own line holds its six totals.
            if (report == AgingReport::Summary) {
                if (code)
                    totals[first] = sixAmounts(line).value_or(QString());
                continue;
            }
            // In the detailed report a code line opens a party. Its totals come from a later line
            // that starts with a dollar amount and ends with six; if there are several, the last
            // one wins.
            if (code)
                party = first;
            else if (const auto amounts = sixAmounts(line); amounts && line.startsWith('$') && !party.isEmpty())
                totals[party] = *amounts;
        }
        return totals;
    }
};

// The printed totals must equal the SQL sums for each side, report and order. Payables have no
// salesrep order, so that combination is skipped.
TEST_F(AgingReportTest, TotalsAgreeWithTheStorageOwnDayCount)
{
    for (const Side side : {Side::Receivables, Side::Payables}) {
        const auto expected = independentTotals(side);
        // At least two parties plus TOTAL, so an empty query result cannot pass.
        ASSERT_GE(expected.size(), 3u);
        for (const AgingReport report : {AgingReport::Detailed, AgingReport::Summary}) {
            for (const bool bySalesrep : {false, true}) {
                if (bySalesrep && side == Side::Payables)
                    continue;
                AgingSelection chosen = selection(side, report);
                chosen.salesrepOrder = bySalesrep;
                const PrintedReport printed = print(chosen);
                // Party lines printed without six amounts map to empty texts and are dropped next,
                // because the SQL gives such parties no entry.
                auto totals = printedTotals(printed, report);
                // The summary prints a line without amounts for a selected party without reported rows.
                std::erase_if(totals, [](const auto& entry) { return entry.second.isEmpty(); });
                EXPECT_EQ(totals, expected) << printed.text().toStdString();
            }
        }
    }
}

// A report laid out twice (to count its pages, say) prints the same figures both times.
TEST_F(AgingReportTest, AReportRunTwiceGivesTheSameFigures)
{
    // Lays the same document out twice; any state carried over from the first layout would show up
    // as different figures in the second.
    for (const AgingReport report : {AgingReport::Detailed, AgingReport::Summary}) {
        const AgingSelection chosen = selection(Side::Receivables, report);
        auto document = report == AgingReport::Detailed ? buildAgingDetail(company, Periods, chosen, {"Aging Company", "ADMIN"})
                                                        : buildAgingSummary(company, Periods, chosen, {"Aging Company", "ADMIN"});
        const auto first = printedTotals(printedText(document->report), report);
        const auto second = printedTotals(printedText(document->report), report);
        // Requires figures at all, so two empty runs cannot pass.
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, second);
    }
}

TEST_F(AgingReportTest, TheDetailedReportHeadsClientsWithRowsAndEverySupplier)
{
    const PrintedReport clients = print(selection(Side::Receivables, AgingReport::Detailed));
    const QString text = clients.text();
    EXPECT_TRUE(clients.hasLine("C001 Alpha Ltd")) << text.toStdString();
    EXPECT_TRUE(clients.hasLine("Telephone: 514-555-0101")) << text.toStdString();
    // C006's only row is dated after the report date, yet the client is headed.
    EXPECT_TRUE(clients.hasLine("C006 Foxtrot")) << text.toStdString(); // rows, none reported
    EXPECT_FALSE(text.contains("Echo Ltd")) << text.toStdString();      // no rows at all
    EXPECT_FALSE(text.contains("Charlie Co")) << text.toStdString();    // a zero balance
    // The payment ages from its invoice; a type of no kind shows no abbreviation.
    EXPECT_TRUE(clients.hasLine("100 01/03/2024 INV IV $1,000.00 $1,000.00 30")) << text.toStdString();
    EXPECT_TRUE(clients.hasLine("100 20/03/2024 PMT1 PMT -$400.00 -$400.00 30")) << text.toStdString();
    // Type 6 has no abbreviation, so nothing stands between the reference and the amount; 30/01 is
    // 61 days before 31/03.
    EXPECT_TRUE(clients.hasLine("400 30/01/2024 X $5.00 $5.00 61")) << text.toStdString();
    EXPECT_TRUE(clients.hasLine("Date : 31/03/2024")) << text.toStdString();
    EXPECT_TRUE(clients.hasLine("Invoice # Date Due date Reference Type Amount Current 31-60 61-90 91-120 Over 120 Day"))
        << text.toStdString();

    const PrintedReport suppliers = print(selection(Side::Payables, AgingReport::Detailed));
    // F003's zero balance leaves it out by default.
    EXPECT_TRUE(suppliers.hasLine("F003 Eastern Tools") == false) << suppliers.text().toStdString();
    // An advance is a credit of its own date.
    EXPECT_TRUE(suppliers.hasLine("1005 25/03/2024 1005 PMT -$150.00 -$150.00 6")) << suppliers.text().toStdString();
    // With zero balances asked for, F003 is headed although it has no rows.
    auto everySupplier = selection(Side::Payables, AgingReport::Detailed);
    everySupplier.zeroBalance = true;
    const PrintedReport all = print(everySupplier);
    EXPECT_TRUE(all.hasLine("F003 Eastern Tools")) << all.text().toStdString();
    EXPECT_TRUE(all.hasLine("Aging of Supplier Accounts")) << all.text().toStdString();
    EXPECT_TRUE(all.text().contains("Days")) << all.text().toStdString();
}

TEST_F(AgingReportTest, TheSelectionChoosesTheClients)
{
    // Collects the first word of each printed line that starts with C00, in print order.
    const auto printedCodes = [&](const AgingSelection& chosen) {
        QStringList codes;
        for (const QString& line : print(chosen).lines())
            if (line.startsWith("C00"))
                codes << line.section(' ', 0, 0);
        return codes;
    };
    // Each case changes the default summary choice and lists the codes printed, in order. By
    // default C003 is left out for its zero balance, while C005, with a balance but no rows, is
    // still printed.
    const struct {
        const char* what;
        std::function<void(AgingSelection&)> choose;
        QStringList codes;
    } cases[] = {
        {"a selected client with a zero balance", [](AgingSelection&) {}, {"C001", "C002", "C004", "C005", "C006"}},
        {"zero balances asked for", [](AgingSelection& s) { s.zeroBalance = true; },
         {"C001", "C002", "C003", "C004", "C005", "C006"}},
        {"From C002, To empty", [](AgingSelection& s) { s.fromParty = "C002"; }, {"C002", "C004", "C005", "C006"}},
        {"From C002 to C004", [](AgingSelection& s) { s.fromParty = "C002"; s.toParty = "C004"; }, {"C002", "C004"}},
        {"a territory exactly", [](AgingSelection& s) { s.territory = "AB"; }, {"C002"}},
        {"a territory with a trailing blank", [](AgingSelection& s) { s.territory = "AB "; }, {}},
        {"blanks only: every territory", [](AgingSelection& s) { s.territory = "   "; },
         {"C001", "C002", "C004", "C005", "C006"}},
        {"no pattern: A selects A alone", [](AgingSelection& s) { s.territory = "A"; }, {"C001"}},
        {"in the order of the salesreps", [](AgingSelection& s) { s.salesrepOrder = true; },
         {"C004", "C005", "C001", "C006", "C002"}},
    };
    // Each case starts from a fresh choice, so one case's settings never reach the next.
    for (const auto& c : cases) {
        AgingSelection chosen = selection(Side::Receivables, AgingReport::Summary);
        c.choose(chosen);
        EXPECT_EQ(printedCodes(chosen), c.codes) << c.what;
    }
}

TEST_F(AgingReportTest, OlderThanAndSubsequentRowsInBothReports)
{
    // Choice 2 (60 days): C004's invoice of age 60 is kept by the detailed report alone.
    auto detailed = selection(Side::Receivables, AgingReport::Detailed);
    // With olderThan 1 (60 days), the summary keeps only C004's 61-day row of invoice 400, which
    // lands in the 61-90 column; the 60-day invoice 100 is dropped.
    detailed.options.olderThan = 1;
    const PrintedReport kept = print(detailed);
    EXPECT_TRUE(kept.hasLine("100 31/01/2024 INV IV $10.00 $10.00 60")) << kept.text().toStdString();
    auto summary = selection(Side::Receivables, AgingReport::Summary);
    summary.options.olderThan = 1;
    const auto totals = printedTotals(print(summary), AgingReport::Summary);
    EXPECT_EQ(totals.at("C004"), "$5.00 $0.00 $0.00 $5.00 $0.00 $0.00");

    auto later = selection(Side::Receivables, AgingReport::Detailed);
    // With subsequent rows included, C006's row of 15/04 prints with age -15.
    later.options.includeSubsequent = true;
    const PrintedReport withLater = print(later);
    EXPECT_TRUE(withLater.hasLine("600 15/04/2024 INV IV $45.00 $45.00 -15")) << withLater.text().toStdString();
}

TEST_F(AgingReportTest, CommentsUnderTheHeadingOrTheSummaryLine)
{
    for (const AgingReport report : {AgingReport::Detailed, AgingReport::Summary}) {
        auto chosen = selection(Side::Receivables, report);
        chosen.comments = true;
        const QStringList lines = print(chosen).lines();
        // Returns the index of the first line starting with the text, or -1, which the ASSERT
        // below turns into a failure.
        const auto at = [&](const QString& start) {
            for (int n = 0; n < lines.size(); ++n)
                if (lines[n].startsWith(start))
                    return n;
            return -1;
        };
        // The comment follows the telephone line in the detailed report and the party's own line
        // in the summary.
        const int heading = report == AgingReport::Detailed ? at("Telephone: 514-555-0101") : at("C001");
        ASSERT_GE(heading, 0) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.value(heading + 1), "Pays late") << lines.join('\n').toStdString();
    }
}

TEST_F(AgingReportTest, FrenchHeadings)
{
    // English is set back right after printing, before any check, so later tests start in English
    // whatever the checks find.
    l10n::LanguageManager::instance().setCurrent(l10n::French);
    const PrintedReport detailed = print(selection(Side::Receivables, AgingReport::Detailed));
    const PrintedReport summary = print(selection(Side::Payables, AgingReport::Summary));
    l10n::LanguageManager::instance().setCurrent(l10n::English);
    EXPECT_TRUE(detailed.hasLine("Âge des comptes-clients")) << detailed.text().toStdString();
    EXPECT_TRUE(detailed.hasLine("Rapport détaillé")) << detailed.text().toStdString();
    EXPECT_TRUE(detailed.hasLine("Téléphone: 514-555-0101")) << detailed.text().toStdString();
    // Invoice type 1 prints FA in French.
    EXPECT_TRUE(detailed.hasLine("100 01/03/2024 INV FA $1,000.00 $1,000.00 30")) << detailed.text().toStdString();
    EXPECT_TRUE(summary.hasLine("Âge des comptes fournisseurs")) << summary.text().toStdString();
    EXPECT_TRUE(summary.hasLine("Rapport sommaire")) << summary.text().toStdString();
    // Only the report's own words are translated; the aging column titles come from Periods and
    // stay as given.
    EXPECT_TRUE(summary.hasLine("Fournisseur Nom Montant Current 31-60 61-90 91-120 Over 120")) << summary.text().toStdString();
}

} // namespace
} // namespace tamdesk::arap::test
