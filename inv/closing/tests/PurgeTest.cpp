// The purge of the invoice history and the deletion of an order or quote, run on company 1 and
// read back from its tables (and, on the data server, by the server itself), with a run that is
// abandoned or killed half-way.
#include "inv/closing/DocumentPurge.h"
#include "inv/closing/HistoryPurge.h"

#include "ClosingFixture.h"

#include "kit/core/LockWait.h"

namespace tamdesk::inv::test {
namespace {

// The purge's cut-off: history dated on or before it goes. Earlier falls before it and NextDay
// just after it.
const db::Date UpTo{2024, 6, 30};
const db::Date Earlier{2024, 1, 10};
const db::Date NextDay{2024, 7, 1};

class PurgeTest : public ClosingFixture {
protected:
    // Runs the history purge up to UpTo on the company's books, answering any wait for a held row
    // through the given wait.
    ClosingResult purge(kitcore::LockWait& wait)
    {
        return withBooks([&](db::Database& books) { return purgeHistory(books, UpTo, wait); });
    }
    // Meant for runs where no other workstation holds a row, so the wait has no question to
    // answer.
    ClosingResult purge()
    {
        kitcore::ScriptedLockWait wait;
        return purge(wait);
    }
    ClosingResult remove(DocumentType type, const std::string& number)
    {
        kitcore::ScriptedLockWait wait;
        return withBooks([&](db::Database& books) { return deleteOrderOrQuote(books, type, number, wait); });
    }
    // Clears the current header and line tables between cases, each under a write lock, and leaves
    // the history tables alone. withBooks passes on the lambda's result, which is ignored here.
    void emptyCurrentDocuments()
    {
        withBooks([](db::Database& books) {
            for (const char* table : {"fahdr", "fadet"}) {
                books.lockTableWrite(table);
                books.catalogue().empty(table);
                books.unlockTableWrite(table);
            }
            return 0;
        });
    }
};

TEST_F(PurgeTest, HistoryUpToTheDateGoesWithItsLinesWhateverTheTypeAndUndatedAlways)
{
    // Entries give type, number, date and line count. 1/1001 falls on the cut-off itself and goes,
    // 1/1003 has no date and goes, 1/1004 has no lines, and 2/1001 goes just as type 1 does.
    addToHistory({"1", "1001", UpTo, 2});
    addToHistory({"1", "1002", NextDay, 1});
    addToHistory({"1", "1003", std::nullopt, 1});
    addToHistory({"1", "1004", Earlier, 0});
    addToHistory({"2", "1001", Earlier, 1});
    addToHistory({"3", "1001", NextDay, 1});
    add({"1", "1005", Earlier, 1}); // current documents are not the history's
    EXPECT_EQ(purge().outcome, ClosingOutcome::Done);

    // Only the two entries dated after UpTo remain, in type-then-number order, and their lines
    // remain with them.
    EXPECT_EQ(keys("fahdra"), (std::vector<std::string>{"1/1002", "3/1001"}));
    EXPECT_EQ(keys("fadeta"), (std::vector<std::string>{"1/1002", "3/1001"}));
    // The current tables keep the one document added there.
    EXPECT_EQ(keys("fahdr"), (std::vector<std::string>{"1/1005"}));
    // The data server, reading the tables itself, must list the survivors' numbers in the same
    // order: 1002 for type 1, then 1001 for type 3.
    expectOnServer("fahdra", "Fahdra_invoice", "", "", {"1002", "1001"});
    expectOnServer("fadeta", "Fadeta_invoice", "", "", {"1002", "1001"});
}

TEST_F(PurgeTest, ADateBeforeEveryDocumentPurgesNothing)
{
    // The only entry is dated after UpTo, so every document table must compare equal afterwards.
    addToHistory({"1", "1002", NextDay, 1});
    const auto before = documentTables();
    EXPECT_EQ(purge().outcome, ClosingOutcome::Done);
    EXPECT_EQ(documentTables(), before);
}

// One order or quote by its type and its number as typed; nothing else goes.
TEST_F(PurgeTest, AnOrderOrQuoteIsDeletedByItsTypeAndItsUntrimmedNumber)
{
    struct Case {
        DocumentType type;
        const char* number;
        ClosingOutcome outcome;
        std::vector<std::string> headersLeft;
    };
    const std::vector<std::string> all{"1/40", "2/40", "2/41", "3/40"};
    // Orders are stored under type 2 and quotes under type 3. Deleting order 40 takes 2/40 only,
    // and the invoice 1/40 cannot be deleted this way. A leading space or an empty number matches
    // nothing.
    const Case cases[] = {
        {DocumentType::Order, "40", ClosingOutcome::Done, {"1/40", "2/41", "3/40"}},
        {DocumentType::Quote, "40", ClosingOutcome::Done, {"1/40", "2/40", "2/41"}},
        {DocumentType::Order, "41", ClosingOutcome::Done, {"1/40", "2/40", "3/40"}}, // without lines
        {DocumentType::Order, " 40", ClosingOutcome::NotFound, all},
        {DocumentType::Quote, "41", ClosingOutcome::NotFound, all},
        {DocumentType::Order, "", ClosingOutcome::NotFound, all},
        {DocumentType::Invoice, "40", ClosingOutcome::NotFound, all},
    };
    // Every case starts from empty current tables and the same four documents.
    for (const Case& c : cases) {
        emptyCurrentDocuments();
        SCOPED_TRACE(std::string(documentTypeCode(c.type)) + "/'" + c.number + "'");
        add({"1", "40", Earlier, 1});
        add({"2", "40", Earlier, 2});
        add({"2", "41", Earlier, 0});
        add({"3", "40", Earlier, 1});
        EXPECT_EQ(remove(c.type, c.number).outcome, c.outcome);
        EXPECT_EQ(keys("fahdr"), c.headersLeft);
        std::vector<std::string> linesLeft;
        for (const std::string& key : c.headersLeft)
            linesLeft.insert(linesLeft.end(), key == "2/40" ? 2 : key == "2/41" ? 0 : 1, key);
        EXPECT_EQ(keys("fadet"), linesLeft);
    }
}

TEST_F(PurgeTest, AWorkstationKilledAfterThePurgesFirstWriteLeavesTheHistoryAsBefore)
{
    addToHistory({"1", "1001", Earlier, 2});
    const auto before = documentTables();
    // A helper process runs the purge and is killed after its first write; the tables must show
    // nothing of that run.
    EXPECT_TRUE(diesAfterFirstWrite(helperArguments("purge-and-die")));
    EXPECT_EQ(documentTables(), before);
    // A purge in this process must still finish, which it could not do if the killed run had left
    // a lock; the one entry then goes.
    EXPECT_EQ(purge().outcome, ClosingOutcome::Done); // nothing left locked
    EXPECT_TRUE(table("fahdra").empty());
}

// A document held in edit by another workstation: the run waits, and a user who stops waiting
// leaves everything as it was; once the document is free the run goes through.
TEST_F(PurgeTest, ADocumentHeldElsewhereAndAnAbandonedWaitChangeNothing)
{
    addToHistory({"1", "1001", Earlier, 1});
    add({"2", "40", Earlier, 1});
    const auto before = documentTables();
    {
        // A helper process holds the history entry 1/1001 in edit; ready() confirms it holds
        // before the purge runs.
        RowHolder holder(helperArguments("edit", {"fahdra", "1", "1001"}));
        ASSERT_TRUE(holder.ready());
        // The single scripted answer, false, stops waiting at the first question.
        kitcore::ScriptedLockWait abandon({false});
        EXPECT_EQ(purge(abandon).outcome, ClosingOutcome::OtherWorkstation);
        EXPECT_EQ(abandon.questionsAsked(), 1);
    }
    {
        // This time a line of order 40 is held, which blocks deleting that order.
        RowHolder holder(helperArguments("edit", {"fadet", "2", "40"}));
        ASSERT_TRUE(holder.ready());
        kitcore::ScriptedLockWait abandon({false});
        const ClosingResult result = withBooks(
            [&](db::Database& books) { return deleteOrderOrQuote(books, DocumentType::Order, "40", abandon); });
        EXPECT_EQ(result.outcome, ClosingOutcome::OtherWorkstation);
        EXPECT_EQ(closingMessage(result), "Another workstation is working on the documents.  Nothing was changed.");
    }
    // Neither refused run changed any table.
    EXPECT_EQ(documentTables(), before);
    // With the holders gone, both runs go through.
    EXPECT_EQ(purge().outcome, ClosingOutcome::Done);
    EXPECT_EQ(remove(DocumentType::Order, "40").outcome, ClosingOutcome::Done);
    EXPECT_TRUE(table("fahdra").empty());
    EXPECT_TRUE(table("fahdr").empty());
}

} // namespace
} // namespace tamdesk::inv::test
