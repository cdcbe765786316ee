// Postings from several processes at once over the same accounts, and a process that dies in the
// middle of its posting.
#include "LedgerCompany.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace tamdesk::ledger::test {
namespace {

// Runs one posting process: the helper executable gets the company folder as its first argument,
// followed by the given arguments. A destructor kills a helper that is still running, so a failed
// assertion does not leave it writing to the books.
class Workstation {
public:
    Workstation(const LedgerCompany& books, const QStringList& arguments)
    {
        process_.start(LEDGER_POST_HELPER, QStringList{QString::fromStdString(books.folder().string())} + arguments);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a constructor; a failure is
        // recorded and the test goes on.
        EXPECT_TRUE(process_.waitForStarted(10000));
    }
    ~Workstation()
    {
        // Kills the helper and waits up to 10 seconds only when it has not already finished.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    void finish()
    {
        // Allows up to 240 seconds. A failing ASSERT returns only from finish, so the caller's
        // later checks still run and report too.
        ASSERT_TRUE(process_.waitForFinished(240000)) << "still posting";
    }
    // Passes only when the helper exited by itself with code 0; a kill or crash never counts.
    bool postedAll() const { return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0; }
    // QProcess reports CrashExit both for a process that crashed and for one that was killed.
    bool killed() const { return process_.exitStatus() == QProcess::CrashExit; }
    // Reading consumes the buffered output, so a second call sees nothing and returns 0, which is
    // also what toLongLong gives for text that is not a number.
    long long linesPosted() { return QString::fromUtf8(process_.readAllStandardOutput()).trimmed().toLongLong(); }
    std::string errors() { return process_.readAllStandardError().toStdString(); }

private:
    QProcess process_;
};

// Entries (references) of one workstation's runs, and their lines.
std::string entriesOf(const LedgerCompany& books, const std::string& prefix)
{
    // Glues the prefix into a LIKE pattern, so '%' matches every run and entry number that follows
    // it. The result is the count as text.
    return books.value("SELECT count(DISTINCT Gla_reference) FROM gla WHERE Gla_reference LIKE '" + prefix + "%'");
}

TEST(PostingProcesses, TwoWorkstationsPostingOverTheSameAccountsLoseNothingAndDoubleNothing)
{
    LedgerCompany books;
    books.addAccounts(800000, 20);
    // Both helpers are started before either is waited on, so their postings overlap on the same
    // 20 accounts.
    Workstation first(books, {"A", "200", "100", "20", "1"});
    Workstation second(books, {"B", "200", "100", "20", "2"});
    first.finish();
    second.finish();
    ASSERT_TRUE(first.postedAll()) << first.errors();
    ASSERT_TRUE(second.postedAll()) << second.errors();

    EXPECT_EQ(entriesOf(books, "A-"), "20000");
    EXPECT_EQ(entriesOf(books, "B-"), "20000");
    // The number of lines found in the books must equal the count each helper printed on standard
    // output, so no line was lost or written twice.
    EXPECT_EQ(books.value("SELECT count(*) FROM gla WHERE Gla_reference LIKE 'A-%'"), std::to_string(first.linesPosted()));
    EXPECT_EQ(books.value("SELECT count(*) FROM gla WHERE Gla_reference LIKE 'B-%'"), std::to_string(second.linesPosted()));
    // No reference may have lines that sum to anything other than zero, so every entry is
    // balanced.
    EXPECT_EQ(books.value("SELECT count(*) FROM (SELECT Gla_reference FROM gla GROUP BY Gla_reference "
                          "HAVING sum(Gla_amount) != 0)"),
              "0");
    EXPECT_TRUE(books.columnsNotMatchingLines().empty());
}

TEST(PostingProcesses, ARunKilledAfterItsFirstWriteLeavesTheBooksAsBeforeItAndTheOtherGoesOn)
{
    LedgerCompany books;
    books.addAccounts(800000, 20);
    Workstation steady(books, {"A", "60", "100", "20", "3"});
    // Carries one more argument than the steady run; this run must end with a crash exit rather
    // than finish normally.
    Workstation dying(books, {"K", "10", "100", "20", "4", "4"});
    // The dying helper is waited for first, while the steady helper keeps posting.
    dying.finish();
    steady.finish();
    EXPECT_TRUE(dying.killed());
    ASSERT_TRUE(steady.postedAll()) << steady.errors();

    EXPECT_EQ(entriesOf(books, "K-"), "300") << "runs 1 to 3 whole";
    EXPECT_EQ(entriesOf(books, "K-4-"), "0") << "nothing of the run that died";
    EXPECT_EQ(entriesOf(books, "A-"), "6000");
    EXPECT_TRUE(books.columnsNotMatchingLines().empty());
}

} // namespace
} // namespace tamdesk::ledger::test
