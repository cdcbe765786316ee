// The end of month of both subledgers run on company 1 and read back from its tables (and, on the
// data server, by the server itself): which invoices go, the month totals, the period, and a run
// that is abandoned, fails or is killed half-way.
#include "subledger/MonthEnd.h"

#include "SubledgerFixture.h"

#include "kit/core/LockWait.h"

#include "PeerProcess.h"
#include "TableRows.h"

#include <QProcess>
#include <QString>

#include <optional>
#include <stdexcept>

namespace tamdesk::subledger::test {
namespace {

const db::Date CutOff{2025, 1, 31};
const db::Date Before{2025, 1, 15};
const db::Date After{2025, 2, 3};

struct Row {
    const char* invoice;
    const char* amount;
    db::Date date;
};

class MonthEndTest : public SubledgerFixture {
protected:
    void SetUp() override
    {
        SubledgerFixture::SetUp();
        if (IsSkipped())
            return;
        insertRow(company(), "slsm",
                  {{"Slsm_code", "REP1"}, {"Slsm_nom", "Marie"}, {"Slsm_vente_mois", money("700.00")}});
        insertRow(company(), "slsm",
                  {{"Slsm_code", "REP2"}, {"Slsm_nom", "Paul"}, {"Slsm_vente_mois", money("80.00")}});
        setControl({{"Ctrl_periods", 12}, {"Ctrl_ar_period", 5}, {"Ctrl_ap_period", 5}});
    }
    void TearDown() override
    {
        setAfterMonthEndWriteHook({});
        SubledgerFixture::TearDown();
    }

    void addRows(Side side, const char* code, const std::vector<Row>& rows)
    {
        const SideTables& tables = tablesOf(side);
        const std::string prefix = tables.rowPrefix;
        int reference = 0;
        for (const Row& row : rows)
            layOutOpenRow(tables.rows,
                      {{tables.rowParty, code},
                       {prefix + "invoice", row.invoice},
                       {prefix + "ref", "R" + std::to_string(++reference)},
                       {prefix + "date", row.date},
                       {prefix + "type", reference == 1 ? "1" : "2"},
                       {prefix + "amount", money(row.amount)}});
    }
    // The run of a form that showed the period as it now stands.
    MonthEndOutcome run(Side side, kitcore::LockWait& wait)
    {
        return withBooks(
            [&](db::Database& books) { return runMonthEnd(books, side, CutOff, sidePeriod(books, side), wait); });
    }
    void closed(Side side)
    {
        kitcore::ScriptedLockWait wait;
        EXPECT_EQ(run(side, wait), MonthEndOutcome::Closed);
    }
    // The amounts left of a table's rows, in key order.
    std::vector<std::string> amountsLeft(Side side) const
    {
        std::vector<std::string> amounts;
        for (const auto& row : table(tablesOf(side).rows))
            amounts.push_back(row.at(std::string(tablesOf(side).rowPrefix) + "amount").toMoney().toString());
        return amounts;
    }
    int control(const char* field) const { return int(table("ctrl").front().at(field).toInt()); }
    std::map<std::string, std::vector<RowValues>> monthEndTables() const
    {
        auto tables = everything();
        for (const char* name : {"ctrl", "slsm"})
            tables[name] = table(name);
        return tables;
    }
};

TEST_F(MonthEndTest, SettledReceivablesInvoicesUpToTheCutOffAreRemoved)
{
    addRows(Side::Receivables, "ABC", {{"A1", "100.00", Before}, {"A1", "-60.00", Before}, {"A1", "-40.00", Before}});
    addRows(Side::Receivables, "ABC", {{"A2", "100.00", Before}, {"A2", "-60.00", Before}, {"A2", "-40.00", After}});
    addRows(Side::Receivables, "ABC",
            {{"A3", "33.33", Before}, {"A3", "33.33", Before}, {"A3", "33.34", Before}, {"A3", "-100.00", Before}});
    addRows(Side::Receivables, "ABC", {{"A4", "0.005", Before}, {"A4", "0.005", Before}, {"A4", "-0.01", Before}});
    // Settled up to the cut-off: those rows go, the later one stays.
    addRows(Side::Receivables, "AB", {{"B1", "50.00", Before}, {"B1", "-50.00", Before}, {"B1", "-5.00", After}});
    addRows(Side::Receivables, "AB", {{"B2", "75.00", Before}});
    closed(Side::Receivables);

    EXPECT_EQ(amountsLeft(Side::Receivables),
              (std::vector<std::string>{"-5.0000", "75.0000", "100.0000", "-60.0000", "-40.0000", "0.0050", "0.0050",
                                        "-0.0100"}));
    expectOnServer("car", "Car_amount", "Car_client", "AB", {"-50000", "750000"});
    expectOnServer("car", "Car_invoice", "Car_client", "ABC", {"A2", "A2", "A2", "A4", "A4", "A4"});
}

// Rows without an invoice number are one invoice of their client, wherever the storage orders
// blanks among the numbered ones.
TEST_F(MonthEndTest, RowsWithoutAnInvoiceNumberSettleTogether)
{
    addRows(Side::Receivables, "AB", {{"", "20.00", Before}, {"B1", "50.00", Before}, {"", "-20.00", Before}});
    addRows(Side::Receivables, "AB", {{"B1", "-50.00", Before}, {"B2", "75.00", Before}});
    addRows(Side::Receivables, "ABC", {{"", "10.00", Before}, {"", "-9.00", Before}, {"A1", "5.00", Before}});
    closed(Side::Receivables);

    EXPECT_EQ(amountsLeft(Side::Receivables), (std::vector<std::string>{"75.0000", "10.0000", "-9.0000", "5.0000"}));
    expectOnServer("car", "Car_amount", "Car_client", "AB", {"750000"});
    expectOnServer("car", "Car_amount", "Car_client", "ABC", {"100000", "-90000", "50000"});
}

TEST_F(MonthEndTest, SettledPayablesInvoicesAreRemovedByTheirPlainSum)
{
    addRows(Side::Payables, "NORTH", {{"P1", "230.00", Before}, {"P1", "-230.00", Before}});
    addRows(Side::Payables, "NORTH", {{"P2", "0.005", Before}, {"P2", "0.005", Before}, {"P2", "-0.01", Before}});
    addRows(Side::Payables, "NORTH", {{"P3", "100.00", Before}, {"P3", "-99.99", Before}});
    addRows(Side::Receivables, "ABC", {{"A1", "100.00", Before}, {"A1", "-100.00", Before}});
    closed(Side::Payables);

    EXPECT_EQ(amountsLeft(Side::Payables), (std::vector<std::string>{"100.0000", "-99.9900"}));
    EXPECT_EQ(table("car").size(), 2u); // the other side is not touched
    expectOnServer("cap", "Cap_invoice", "Cap_supplier", "NORTH", {"P3", "P3"});
}

TEST_F(MonthEndTest, MonthTotalsAreClearedAndThePeriodAdvances)
{
    closed(Side::Receivables);
    for (const auto& row : table("cli"))
        EXPECT_EQ(row.at("Cli_sales_mth").toMoney(), db::Money{}) << row.at("Cli_code").toText();
    for (const auto& row : table("slsm"))
        EXPECT_EQ(row.at("Slsm_vente_mois").toMoney(), db::Money{}) << row.at("Slsm_code").toText();
    EXPECT_EQ(figure(client("ABC"), "Cli_sales_ytd"), money("3000.00"));
    EXPECT_EQ(figure(supplier("NORTH"), "Sup_purch_mth"), money("25.00"));
    EXPECT_EQ(control("Ctrl_ar_period"), 6);
    EXPECT_EQ(control("Ctrl_ap_period"), 5);
    expectOnServer("cli", "Cli_sales_mth", "Cli_code", "ABC", {"0"});
    expectOnServer("slsm", "Slsm_vente_mois", "Slsm_code", "REP1", {"0"});

    closed(Side::Payables);
    EXPECT_EQ(figure(supplier("NORTH"), "Sup_purch_mth"), db::Money{});
    EXPECT_EQ(control("Ctrl_ap_period"), 6);
    EXPECT_EQ(control("Ctrl_ar_period"), 6);
    expectOnServer("sup", "Sup_purch_mth", "Sup_code", "NORTH", {"0"});
}

TEST_F(MonthEndTest, AtTheLastPeriodTheRunStillClearsButThePeriodStays)
{
    setControl({{"Ctrl_ar_period", 12}, {"Ctrl_ap_period", 12}});
    addRows(Side::Receivables, "ABC", {{"A1", "100.00", Before}, {"A1", "-100.00", Before}});
    closed(Side::Receivables);
    closed(Side::Payables);
    EXPECT_EQ(control("Ctrl_ar_period"), 12);
    EXPECT_EQ(control("Ctrl_ap_period"), 12);
    EXPECT_TRUE(table("car").empty());
    EXPECT_EQ(figure(client("ABC"), "Cli_sales_mth"), db::Money{});
    EXPECT_EQ(figure(supplier("NORTH"), "Sup_purch_mth"), db::Money{});
}

// The settled rows go one by one inside the run's transaction; a run stopped between two of them
// has deleted one as its own transaction sees the table, and leaves the books as they were.
TEST_F(MonthEndTest, ARunStoppedBetweenTwoDeletedRowsLeavesTheBooksAsBefore)
{
    addRows(Side::Receivables, "ABC", {{"A1", "100.00", Before}, {"A1", "-100.00", Before}});
    const auto before = monthEndTables();
    kitcore::ScriptedLockWait wait;
    withBooks([&](db::Database& books) {
        std::optional<std::size_t> rowsSeenInside;
        setAfterMonthEndWriteHook([&](int written) {
            if (written == 1) {
                rowsSeenInside = tamdesk::test::rowCount(books, "car");
                throw std::runtime_error("stopped after the first deleted row");
            }
        });
        EXPECT_THROW(runMonthEnd(books, Side::Receivables, CutOff, sidePeriod(books, Side::Receivables), wait),
                     std::runtime_error);
        EXPECT_EQ(rowsSeenInside, 1u);
    });
    setAfterMonthEndWriteHook({});
    EXPECT_EQ(monthEndTables(), before);
}

TEST_F(MonthEndTest, AWorkstationKilledBetweenTwoDeletedRowsLeavesTheBooksAsBefore)
{
    addRows(Side::Receivables, "ABC", {{"A1", "100.00", Before}, {"A1", "-100.00", Before}});
    const auto before = monthEndTables();
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(SALE_HELPER), {"monthend-and-die", QString::fromStdString(company().string())});
    ASSERT_TRUE(helper.waitForFinished(60000));
    EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit);
    // It died with one of the two rows deleted inside its transaction.
    EXPECT_EQ(helper.readAllStandardOutput().trimmed().toStdString(), "1");
    EXPECT_EQ(monthEndTables(), before);

    closed(Side::Receivables); // nothing left locked
    EXPECT_TRUE(table("car").empty());
    EXPECT_EQ(control("Ctrl_ar_period"), 6);
}

// A client held in edit by another workstation: the run waits for it, and a user who stops waiting
// leaves everything as it was, the period too; once the client is free the run goes through.
TEST_F(MonthEndTest, AClientHeldElsewhereAndAnAbandonedWaitChangeNothing)
{
    addRows(Side::Receivables, "ABC", {{"A1", "100.00", Before}, {"A1", "-100.00", Before}});
    const auto before = monthEndTables();
    {
        tamdesk::test::PeerProcess holder(QStringLiteral(SALE_HELPER),
                                          {"edit", QString::fromStdString(company().string()), "cli", "AB"});
        ASSERT_EQ(holder.readLine(), "ready");

        kitcore::ScriptedLockWait abandon({false});
        EXPECT_EQ(run(Side::Receivables, abandon), MonthEndOutcome::OtherWorkstation);
        EXPECT_EQ(abandon.questionsAsked(), 1);
        EXPECT_EQ(monthEndTables(), before);

        EXPECT_TRUE(holder.letGo(30000));
    }
    closed(Side::Receivables);
    EXPECT_EQ(control("Ctrl_ar_period"), 6);
}

// Two workstations' forms showed period 5 and both run: the first closes the month, the second
// finds period 6 under its locks and changes nothing, on either side.
TEST_F(MonthEndTest, TheSecondOfTwoRunsStartedAtOnceFindsThePeriodMovedAndChangesNothing)
{
    addRows(Side::Receivables, "ABC", {{"A1", "100.00", Before}, {"A1", "-100.00", Before}});
    addRows(Side::Payables, "NORTH", {{"P1", "30.00", Before}, {"P1", "-30.00", Before}});
    for (const auto& [side, field] : {std::pair{Side::Receivables, "Ctrl_ar_period"}, std::pair{Side::Payables, "Ctrl_ap_period"}}) {
        SCOPED_TRACE(field);
        const int shown = withBooks([&](db::Database& books) { return sidePeriod(books, side); });
        EXPECT_EQ(shown, 5);
        const auto runShown = [&] {
            kitcore::ScriptedLockWait wait;
            return withBooks([&](db::Database& books) { return runMonthEnd(books, side, CutOff, shown, wait); });
        };
        EXPECT_EQ(runShown(), MonthEndOutcome::Closed);
        EXPECT_EQ(control(field), 6);
        insertRow(company(), tablesOf(side).parties,
                  {{std::string(tablesOf(side).partyPrefix) + "code", "LATE"}, {side == Side::Receivables ? "Cli_sales_mth" : "Sup_purch_mth", money("9.00")}});
        const auto afterFirst = monthEndTables();
        EXPECT_EQ(runShown(), MonthEndOutcome::PeriodMoved);
        EXPECT_EQ(monthEndTables(), afterFirst);
        EXPECT_EQ(control(field), 6);
        expectOnServer("ctrl", field, "", "", {"6"});
    }
    EXPECT_EQ(QString(monthEndMessage(MonthEndOutcome::PeriodMoved)()),
              "Another workstation has changed the period of this module since this window was opened.  The end of "
              "month has changed nothing.");
}

} // namespace
} // namespace tamdesk::subledger::test
