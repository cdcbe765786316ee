// Invoicing's end of month run on company 1 and read back from its tables (and, on the data
// server, by the server itself): which documents move, what the history holds afterwards, the
// period, and a run that is refused, abandoned, fails or is killed half-way.
#include "inv/closing/MonthEndTransfer.h"

#include "ClosingFixture.h"

#include "kit/core/LockWait.h"

#include <stdexcept>

namespace tamdesk::inv::test {
namespace {

const db::Date TransferDate{2025, 1, 31};
const db::Date Before{2025, 1, 15};
const db::Date DayAfter{2025, 2, 1};

class MonthEndTransferTest : public ClosingFixture {
protected:
    // The run of a form that showed the period as it now stands.
    ClosingResult run(kitcore::LockWait& wait)
    {
        return withBooks([&](db::Database& books) {
            return runInvoicingMonthEnd(books, TransferDate, invoicingPeriod(books), wait);
        });
    }
    void transferred()
    {
        kitcore::ScriptedLockWait wait;
        EXPECT_EQ(run(wait).outcome, ClosingOutcome::Done);
    }
    // A row of a history table under the names of the current table's fields.
    static RowValues asCurrent(const RowValues& history, const char* historyPrefix, const char* currentPrefix)
    {
        RowValues row;
        for (const auto& [field, value] : history)
            row[currentPrefix + field.substr(std::string(historyPrefix).size())] = value;
        return row;
    }
};

TEST_F(MonthEndTransferTest, InvoicesUpToTheTransferDateMoveWithTheirLinesOrdersAndQuotesStay)
{
    add({"1", "1001", TransferDate, 2});
    add({"1", "1002", DayAfter, 1});
    add({"1", "1003", std::nullopt, 1}); // never dated: it moves too
    add({"1", "1004", Before, 0});
    add({"2", "1001", Before, 1});
    add({"3", "1001", Before, 1});
    transferred();

    EXPECT_EQ(keys("fahdr"), (std::vector<std::string>{"1/1002", "2/1001", "3/1001"}));
    EXPECT_EQ(keys("fadet"), (std::vector<std::string>{"1/1002", "2/1001", "3/1001"}));
    EXPECT_EQ(keys("fahdra"), (std::vector<std::string>{"1/1001", "1/1003", "1/1004"}));
    EXPECT_EQ(keys("fadeta"), (std::vector<std::string>{"1/1001", "1/1001", "1/1003"}));
    EXPECT_EQ(period(), 6);
    expectOnServer("fahdra", "Fahdra_invoice", "Fahdra_doc", "1", {"1001", "1003", "1004"});
    expectOnServer("fadeta", "Fadeta_line", "Fadeta_invoice", "1001", {"101", "102"});
    expectOnServer("fahdr", "Fahdr_doc", "Fahdr_invoice", "1001", {"2", "3"});
}

TEST_F(MonthEndTransferTest, MovedRowsEqualTheOriginalsFieldByField)
{
    add({"1", "1001", Before, 2});
    const auto headers = table("fahdr");
    const auto lines = table("fadet");
    transferred();

    const auto movedHeaders = table("fahdra");
    const auto movedLines = table("fadeta");
    ASSERT_EQ(movedHeaders.size(), headers.size());
    ASSERT_EQ(movedLines.size(), lines.size());
    EXPECT_EQ(asCurrent(movedHeaders[0], "Fahdra_", "Fahdr_"), headers[0]);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(asCurrent(movedLines[i], "Fadeta_", "Fadet_"), lines[i]) << "line " << i;
    expectOnServer("fahdra", "Fahdra_g_total", "Fahdra_invoice", "1001", {"1149800"});
    expectOnServer("fadeta", "Fadeta_price", "Fadeta_invoice", "1001", {"1.115", "1.115"});
}

// The period goes up by one on every run, and stays at the last period of the year; the invoices
// move whatever the period.
TEST_F(MonthEndTransferTest, ThePeriodAdvancesOnEveryRunUpToTheLast)
{
    add({"1", "1001", Before, 1});
    transferred();
    EXPECT_EQ(period(), 6);
    transferred(); // the same day again: nothing left to move
    EXPECT_EQ(period(), 7);
    EXPECT_EQ(keys("fahdra"), (std::vector<std::string>{"1/1001"}));

    setControl({{"Ctrl_fa_period", 12}});
    add({"1", "1002", Before, 1});
    transferred();
    EXPECT_EQ(period(), 12);
    EXPECT_EQ(keys("fahdra"), (std::vector<std::string>{"1/1001", "1/1002"}));
    EXPECT_TRUE(table("fahdr").empty());
    expectOnServer("ctrl", "Ctrl_fa_period", "", "", {"12"});
}

TEST_F(MonthEndTransferTest, AnInvoiceTheHistoryAlreadyHoldsRefusesTheRunBeforeAnythingMoves)
{
    add({"1", "1001", Before, 1});
    add({"1", "1002", Before, 2});
    addToHistory({"1", "1002", Before, 1});
    const auto before = documentTables();
    kitcore::ScriptedLockWait wait;
    const ClosingResult result = run(wait);
    EXPECT_EQ(result.outcome, ClosingOutcome::AlreadyInHistory);
    EXPECT_EQ(result.invoice, "1002");
    EXPECT_EQ(closingMessage(result),
              "Invoice 1002 is already in the history register.  No invoice was transferred.");
    EXPECT_EQ(documentTables(), before);
    expectOnServer("fahdr", "Fahdr_invoice", "Fahdr_doc", "1", {"1001", "1002"});
}

TEST_F(MonthEndTransferTest, ARunStoppedAfterItsFirstWriteLeavesEverythingAsBefore)
{
    add({"1", "1001", Before, 2});
    const auto before = documentTables();
    setAfterClosingWriteHook([](int written) {
        if (written == 1)
            throw std::runtime_error("stopped after the first write");
    });
    kitcore::ScriptedLockWait wait;
    EXPECT_THROW(run(wait), std::runtime_error);
    setAfterClosingWriteHook({});
    EXPECT_EQ(documentTables(), before);
}

TEST_F(MonthEndTransferTest, AWorkstationKilledAfterTheFirstWriteLeavesEverythingAsBefore)
{
    add({"1", "1001", Before, 2});
    const auto before = documentTables();
    EXPECT_TRUE(diesAfterFirstWrite(helperArguments("transfer-and-die")));
    EXPECT_EQ(documentTables(), before);

    transferred(); // nothing left locked
    EXPECT_EQ(keys("fahdra"), (std::vector<std::string>{"1/1001"}));
    EXPECT_EQ(period(), 6);
}

// The control record, or an invoice, held in edit by another workstation: the run waits, and a
// user who stops waiting leaves everything as it was, the period too; once free, the run goes through.
TEST_F(MonthEndTransferTest, ARowHeldElsewhereAndAnAbandonedWaitChangeNothing)
{
    add({"1", "1001", Before, 1});
    const auto before = documentTables();
    for (const QStringList& held : {QStringList{"ctrl"}, QStringList{"fahdr", "1", "1001"}}) {
        RowHolder holder(helperArguments("edit", held));
        ASSERT_TRUE(holder.ready()) << held.join(' ').toStdString();
        kitcore::ScriptedLockWait abandon({false});
        EXPECT_EQ(run(abandon).outcome, ClosingOutcome::OtherWorkstation);
        EXPECT_EQ(abandon.questionsAsked(), 1);
        EXPECT_EQ(documentTables(), before);
    }
    transferred();
    EXPECT_EQ(period(), 6);
    EXPECT_EQ(keys("fahdra"), (std::vector<std::string>{"1/1001"}));
}

// Two workstations' forms showed period 5 and both run: the first moves the invoices and the
// period, the second finds period 6 under the control record's lock and moves nothing.
TEST_F(MonthEndTransferTest, TheSecondOfTwoRunsStartedAtOnceFindsThePeriodMovedAndChangesNothing)
{
    add({"1", "1001", Before, 1});
    const int shown = withBooks([](db::Database& books) { return invoicingPeriod(books); });
    EXPECT_EQ(shown, 5);
    const auto runShown = [&] {
        kitcore::ScriptedLockWait wait;
        return withBooks([&](db::Database& books) { return runInvoicingMonthEnd(books, TransferDate, shown, wait); });
    };
    EXPECT_EQ(runShown().outcome, ClosingOutcome::Done);
    EXPECT_EQ(period(), 6);
    add({"1", "1002", Before, 1});
    const auto afterFirst = documentTables();
    const ClosingResult second = runShown();
    EXPECT_EQ(second.outcome, ClosingOutcome::PeriodMoved);
    EXPECT_EQ(closingMessage(second),
              "Another workstation has changed the invoicing period since this window was opened.  Nothing was changed.");
    EXPECT_EQ(documentTables(), afterFirst);
    EXPECT_EQ(period(), 6);
    expectOnServer("ctrl", "Ctrl_fa_period", "", "", {"6"});
    expectOnServer("fahdr", "Fahdr_invoice", "Fahdr_doc", "1", {"1002"});
}

} // namespace
} // namespace tamdesk::inv::test
