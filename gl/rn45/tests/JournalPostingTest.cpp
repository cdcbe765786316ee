// The posting run on a company in the last period of its year: what reaches the books, what stays
// in the journal and what is carried, what stops the run before anything is written, a run killed
// within and between its transactions, what another workstation changes between two of them, and
// a run over many accounts beside another workstation's posting.
#include "BooksCheck.h"
#include "JournalPosting.h"
#include "LedgerFixture.h"
#include "ServerProbe.h"
#include "TableRows.h"

#include "kit/core/LockWait.h"

#include "db/Database.h"
#include "db/EngineWork.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include <algorithm>
#include <functional>
#include <set>

namespace tamdesk::gl::test {
namespace {

// Drives postJournal against the company that LedgerFixture makes, each run through a fresh
// database handle and a scripted lock wait. It then checks what lands in three places: the posted
// lines of gla, the journal headers and lines of jglh and jgld, and the glm account columns. SetUp
// lays out three period-12 entries of different journal types and one period-11 entry beside a
// bank balance. The tests then add entries, refuse runs, kill a peer process mid-run, change rows
// between transactions through an after-transaction hook, or count SQLite steps. Unchanged books
// are shown by comparing books() snapshots taken before and after a run.
constexpr int English = 10, French = 21062;

// The header totals are summed from the lines, so a header agrees with its own lines. An entry
// given no lines keeps value-initialized totals, and an unbalanced entry such as the OutOfBalance
// refusal carries unequal totals too.
JournalEntry entry(int period, const char* reference, db::Date date, const char* type, const char* memo,
                   std::vector<JournalLine> lines)
{
    JournalEntry e{period, reference, date, type, {}, {}, memo, std::move(lines)};
    for (const JournalLine& line : e.lines) {
        e.totalDebit += line.debit;
        e.totalCredit += line.credit;
    }
    return e;
}
// A line has a single side; the credit is left as a value-initialized Money.
JournalLine debit(std::int64_t account, const char* amount)
{
    return {account, money(amount), {}};
}
JournalLine credit(std::int64_t account, const char* amount)
{
    return {account, {}, money(amount)};
}

// Every test starts from the entries SetUp inserts; the entry members below are built at
// construction, before SetUp runs, so SetUp can insert them.
class JournalPostingTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // Period 12 of 12 is the last period of the year; the entries carried from it are expected
        // in period 1.
        setControl({{"Ctrl_periods", 12}, {"Ctrl_gl_period", 12}});
        // The bank opened at 5,000.00 against retained earnings and took 10.00 of sales in period 12.
        setAccount(1010, {{"Glm_current14", money("5000.00")}});
        setAccount(3100, {{"Glm_current14", money("-5000.00")}});
        // These gla lines carry no reference, which is how postedLines tells them apart from the
        // lines the run writes.
        layOutLines(12, {{1010, money("10.00")}, {4000, money("-10.00")}});
        insertEntry(regular);
        insertEntry(recurring);
        insertEntry(reversing);
        // LATE sits in period 11, outside the run, and must come through with both its lines
        // untouched.
        insertEntry(otherPeriod);
    }

    // The lines the posting wrote: all but the period's earlier lines, laid out without a reference.
    std::vector<RowValues> postedLines() const
    {
        // Relies on layOutLines leaving Gla_reference empty; a posted line with an empty reference
        // would be missed here.
        std::vector<RowValues> posted;
        for (const RowValues& line : table("gla"))
            if (!line.at("Gla_reference").toText().empty())
                posted.push_back(line);
        return posted;
    }

    // Returns postJournal's count of entries posted, 3 for SetUp's period-12 entries; a new Owner
    // and Database are opened for every call.
    int post(int language = English, const TransactionBounds& bounds = {})
    {
        db::Owner owner;
        db::Database company(owner, this->company());
        company.open();
        kitcore::ScriptedLockWait wait;
        return postJournal(company, language, wait, bounds);
    }

    std::vector<std::string> booksFaultsNow() const
    {
        // Opens the company anew for the consistency check and returns the faults it finds; an
        // empty list means the books hold together.
        return useDatabaseFor(company(), [](db::Database& books) { return tamdesk::test::booksFaults(books); });
    }

    // Rows come back in table order, which the tests rely on when they index the result.
    std::vector<RowValues> entriesOf(int period)
    {
        std::vector<RowValues> found;
        for (const auto& row : table("jglh"))
            if (row.at("Jglh_period").toInt() == period)
                found.push_back(row);
        return found;
    }
    // Both period and reference must match; a carried entry is found under period 1 with its
    // original reference.
    std::vector<RowValues> linesOf(int period, const std::string& reference)
    {
        std::vector<RowValues> found;
        for (const auto& row : table("jgld"))
            if (row.at("Jgld_period").toInt() == period && row.at("Jgld_reference").toText() == reference)
                found.push_back(row);
        return found;
    }

    // Dated within period 12; this entry is posted and removed from the journal, not carried.
    const JournalEntry regular = entry(12, "ADJ-1", {2024, 12, 15}, "0- Regular", "Year-end purchases",
                                       {debit(5010, "300.00"), credit(1010, "300.00")});
    // Dated 31 January, so the carried copy's date shows how the date advances: one month on, to
    // 29 February in 2024.
    const JournalEntry recurring = entry(12, "RENT", {2024, 1, 31}, "1- Recurring", "Monthly rent",
                                         {debit(5200, "1200.00"), credit(1010, "1200.00")});
    // Reversing: posted in period 12, then carried into period 1 as a regular entry with debit and
    // credit swapped and its date kept.
    const JournalEntry reversing = entry(12, "ACCR", {2024, 12, 31}, "2- Reversing", "Accrued fees",
                                         {debit(5190, "250.00"), credit(2200, "250.00")});
    const JournalEntry otherPeriod = entry(11, "LATE", {2024, 11, 30}, "0- Regular", "Not this period",
                                           {debit(5010, "1.00"), credit(1010, "1.00")});
};

TEST_F(JournalPostingTest, PostsThePeriodAndCarriesTheRecurringAndReversingEntries)
{
    // Three entries are posted: ADJ-1, RENT and ACCR. LATE is in period 11 and is not counted.
    EXPECT_EQ(post(), 3);

    // The books: every line in period 12 of the general journal, the columns moved by the net amounts.
    const auto lines = postedLines();
    // Two lines for each of the three entries; the laid-out lines are filtered out.
    ASSERT_EQ(lines.size(), 6u);
    struct Expected {
        std::int64_t account;
        const char* reference;
        const char* amount;
        const char* type;
        const char* memo;
    };
    const Expected expected[] = {
        {5010, "ADJ-1", "300.00", "0", "Year-end purchases"}, {1010, "ADJ-1", "-300.00", "0", "Year-end purchases"},
        {5200, "RENT", "1200.00", "1", "Monthly rent"},       {1010, "RENT", "-1200.00", "1", "Monthly rent"},
        {5190, "ACCR", "250.00", "2", "Accrued fees"},        {2200, "ACCR", "-250.00", "2", "Accrued fees"},
    };
    for (const Expected& e : expected) {
        // Each line is looked up by account and reference, since gla's row order is not relied on;
        // 1010 appears under two references, so both keys are needed.
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const RowValues& row) {
            return row.at("Gla_accnt").toInt() == e.account && row.at("Gla_reference").toText() == e.reference;
        });
        ASSERT_NE(line, lines.end()) << e.account << " " << e.reference;
        EXPECT_EQ(line->at("Gla_period").toInt(), 12);
        EXPECT_EQ(line->at("Gla_jrnl").toInt(), 0);
        EXPECT_EQ(line->at("Gla_amount").toMoney(), money(e.amount));
        // The posted type is the digit that leads the entry's type text, for example "1" from "1-
        // Recurring".
        EXPECT_EQ(line->at("Gla_type").toText(), e.type);
        EXPECT_EQ(line->at("Gla_desc").toText(), e.memo);
    }
    // Worked: the 10.00 of sales laid out in period 12, less 300.00 for ADJ-1 and 1200.00 for
    // RENT, gives -1490.00. Posting period 12 leaves the opening balance in Glm_current14 at
    // 5000.00.
    EXPECT_EQ(account(1010).at("Glm_current12").toMoney(), money("-1490.00"));
    EXPECT_EQ(account(1010).at("Glm_current14").toMoney(), money("5000.00"));
    EXPECT_EQ(account(5010).at("Glm_current12").toMoney(), money("300.00"));
    EXPECT_EQ(account(5200).at("Glm_current12").toMoney(), money("1200.00"));
    EXPECT_EQ(account(5190).at("Glm_current12").toMoney(), money("250.00"));
    EXPECT_EQ(account(2200).at("Glm_current12").toMoney(), money("-250.00"));

    // The journal: period 12 is empty, period 11 untouched, period 1 holds what was carried.
    EXPECT_TRUE(entriesOf(12).empty());
    // Posted entries lose their lines from period 12 of jgld as well as their headers.
    EXPECT_TRUE(linesOf(12, "RENT").empty() && linesOf(12, "ADJ-1").empty() && linesOf(12, "ACCR").empty());
    EXPECT_EQ(entriesOf(11).size(), 1u);
    EXPECT_EQ(linesOf(11, "LATE").size(), 2u);
    const auto carried = entriesOf(1);
    ASSERT_EQ(carried.size(), 2u);
    // The two carried headers may come in either order, so each is picked by its reference.
    const RowValues& accrual = carried[0].at("Jglh_reference").toText() == "ACCR" ? carried[0] : carried[1];
    const RowValues& rent = carried[0].at("Jglh_reference").toText() == "RENT" ? carried[0] : carried[1];
    // RENT, dated 31 January, is carried one month on to 29 February, 2024 being a leap year, and
    // keeps its recurring type and memo.
    EXPECT_EQ(rent.at("Jglh_date").toDate(), db::Date(2024, 2, 29));
    EXPECT_EQ(rent.at("Jglh_type").toText(), "1- Recurring");
    EXPECT_EQ(rent.at("Jglh_memo").toText(), "Monthly rent");
    const auto rentLines = linesOf(1, "RENT");
    ASSERT_EQ(rentLines.size(), 2u);
    // The carried lines take the header's new date too.
    for (const auto& line : rentLines)
        EXPECT_EQ(line.at("Jgld_date").toDate(), db::Date(2024, 2, 29));
    // ACCR keeps its 31 December date but becomes a regular entry.
    EXPECT_EQ(accrual.at("Jglh_date").toDate(), db::Date(2024, 12, 31));
    EXPECT_EQ(accrual.at("Jglh_type").toText(), "0- Regular");
    const auto accrualLines = linesOf(1, "ACCR");
    ASSERT_EQ(accrualLines.size(), 2u);
    // The sides swap: 5190 was debited 250.00 and is now credited, and 2200 goes the other way.
    // Indexes 0 and 1 expect the lines in the order the original entry had them.
    EXPECT_EQ(accrualLines[0].at("Jgld_account").toInt(), 5190);
    EXPECT_EQ(accrualLines[0].at("Jgld_credit").toMoney(), money("250.00"));
    EXPECT_EQ(accrualLines[0].at("Jgld_debit").toMoney(), db::Money());
    EXPECT_EQ(accrualLines[1].at("Jgld_account").toInt(), 2200);
    EXPECT_EQ(accrualLines[1].at("Jgld_debit").toMoney(), money("250.00"));

    // A second run has nothing left to post.
    const auto after = books();
    EXPECT_EQ(post(), 0);
    EXPECT_EQ(books(), after);
}

TEST_F(JournalPostingTest, AReversalCarriedForAFrenchUserIsRegularInFrench)
{
    // The count returned is not checked here, only the language of the carried type.
    post(French);
    const auto carried = entriesOf(1);
    ASSERT_EQ(carried.size(), 2u);
    // Index 0 expects ACCR first in table order, ahead of RENT.
    EXPECT_EQ(carried[0].at("Jglh_reference").toText(), "ACCR");
    EXPECT_EQ(carried[0].at("Jglh_type").toText(), "0- Régulier");
}

TEST_F(JournalPostingTest, PeriodZeroPostsToTheOpeningBalanceAndAnEntryWithoutLinesIsCarried)
{
    // Period 0 becomes the run's period; SetUp's entries in periods 11 and 12 lie outside it and
    // stay.
    setControl({{"Ctrl_gl_period", 0}});
    insertEntry(entry(0, "OPEN", {2024, 1, 1}, "0- Regular", "Opening", {debit(1030, "75.00"), credit(3000, "75.00")}));
    // An entry with no lines still counts as posted and writes no gla lines; it is carried with no
    // lines.
    insertEntry(entry(0, "EMPTY", {2024, 1, 31}, "1- Recurring", "Nothing yet", {}));
    // Two entries are posted: OPEN and EMPTY.
    EXPECT_EQ(post(), 2);
    // Period 0 moves Glm_current14, the same column that holds the bank's opening balance in
    // SetUp.
    EXPECT_EQ(account(1030).at("Glm_current14").toMoney(), money("75.00"));
    EXPECT_EQ(account(3000).at("Glm_current14").toMoney(), money("-75.00"));
    const auto lines = postedLines();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines)
        EXPECT_EQ(line.at("Gla_period").toInt(), 0);
    EXPECT_TRUE(entriesOf(0).empty());
    const auto carried = entriesOf(1);
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0].at("Jglh_reference").toText(), "EMPTY");
    // Carried from 31 January to 29 February, as RENT is when it is carried from period 12.
    EXPECT_EQ(carried[0].at("Jglh_date").toDate(), db::Date(2024, 2, 29));
    EXPECT_TRUE(linesOf(1, "EMPTY").empty());
}

// One refused run: name also serves as the gtest case name, extra is inserted beside SetUp's
// entries, and message is the exact text expected in the given language.
struct Refusal {
    const char* name;
    JournalEntry extra;
    int language;
    const char* message;
};

// The entries of the run are counted in key order: BAD is the third of period 12.
void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class JournalPostingRefusalTest : public JournalPostingTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(JournalPostingRefusalTest, StopsTheRunBeforeAnythingIsWritten)
{
    const Refusal& c = GetParam();
    // Inserted after SetUp, so BAD joins period 12 beside ACCR, ADJ-1 and RENT; for
    // CarriedKeyTaken the extra row goes into period 1.
    insertEntry(c.extra);
    const auto before = books();
    try {
        post(c.language);
        ADD_FAILURE() << "posted";
    } catch (const JournalPostingRefused& refused) {
        EXPECT_EQ(refused.message().toStdString(), c.message);
    }
    // Nothing may be written, not even ACCR, which comes before BAD in key order: the refusal
    // comes before the first write.
    EXPECT_EQ(books(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JournalPostingRefusalTest,
    ::testing::Values(
        Refusal{"MissingAccount",
                entry(12, "BAD", {2024, 12, 1}, "0- Regular", "", {debit(1010, "5.00"), credit(9999, "5.00")}), French,
                "L'écriture de journal BAD du 01/12/2024 : Écriture 3, ligne 2 : le compte 9999 n'existe pas."},
        Refusal{"OutOfBalance",
                entry(12, "BAD", {2024, 12, 1}, "0- Regular", "", {debit(1010, "5.00"), credit(4000, "4.99")}), English,
                "Journal entry BAD of 01/12/2024: Entry 3 is out of balance by 0.01."},
        Refusal{"CarriedKeyTaken", entry(1, "RENT", {2024, 2, 29}, "0- Regular", "", {}), English,
                "Journal entry RENT of 29/02/2024 cannot be carried into period 1: an entry with that reference and "
                "date is already there."}),
    [](const auto& info) { return std::string(info.param.name); });

// Another workstation's run of one entry a transaction (ACCR, ADJ-1, RENT in key order), killed at
// a point of it: each entry is either posted, gone from the journal and carried (ACCR reverses) or
// unposted and kept, the books hold together, and a rerun posts the rest, each entry once.
struct Kill {
    // The kill point as the peer process is given it; the same text, with dashes removed, names
    // the case.
    const char* when;
    // References expected to be posted when the peer dies: none if it dies in its first write, and
    // ACCR alone if it dies between transactions or within the second one.
    std::set<std::string> posted;
};

void PrintTo(const Kill& kill, std::ostream* out)
{
    *out << kill.when;
}

class JournalPostingKillTest : public JournalPostingTest, public ::testing::WithParamInterface<Kill> {};

TEST_P(JournalPostingKillTest, LeavesEachEntryPostedAndGoneOrUnpostedAndKept)
{
    const Kill& kill = GetParam();
    const auto before = books();
    LedgerPeer peer({"post-and-die", QString::fromStdString(company().string()), "10", kill.when});
    // The peer must end by crashing, not by finishing its run.
    EXPECT_TRUE(peer.crashed(30000));
    // The whole books can equal the snapshot only when nothing was posted; otherwise the
    // per-reference checks below decide.
    if (kill.posted.empty()) {
        EXPECT_EQ(books(), before);
    }
    // For each entry, either its two gla lines exist and its two period-12 jgld lines are gone, or
    // neither is true: no entry is left half-posted.
    for (const std::string reference : {"ACCR", "ADJ-1", "RENT"}) {
        const bool posted = kill.posted.contains(reference);
        const auto lines = postedLines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const RowValues& line) { return line.at("Gla_reference").toText() == reference; }),
                  posted ? 2 : 0)
            << reference;
        EXPECT_EQ(linesOf(12, reference).size(), posted ? 0u : 2u) << reference;
    }
    EXPECT_EQ(entriesOf(12).size(), 3 - kill.posted.size());
    // One carried header per posted entry, since ACCR, the only entry posted at any kill point, is
    // a carried one.
    EXPECT_EQ(entriesOf(1).size(), kill.posted.size());
    // The books checker must find no fault after a kill at any of the three points.
    EXPECT_EQ(booksFaultsNow(), std::vector<std::string>{});

    // The rerun posts only what the peer left. Afterwards the totals match a single uninterrupted
    // run, six lines and -1490.00 on 1010, so no entry was posted twice.
    EXPECT_EQ(post(), int(3 - kill.posted.size()));
    EXPECT_EQ(postedLines().size(), 6u);
    EXPECT_EQ(account(1010).at("Glm_current12").toMoney(), money("-1490.00"));
    EXPECT_TRUE(entriesOf(12).empty());
    EXPECT_EQ(entriesOf(1).size(), 2u); // ACCR and RENT, carried once each
}

INSTANTIATE_TEST_SUITE_P(Points, JournalPostingKillTest,
                         ::testing::Values(Kill{"first-write", {}}, Kill{"between", {"ACCR"}},
                                           Kill{"second-write", {"ACCR"}}),
                         [](const auto& info) {
                             std::string name = info.param.when;
                             // Dashes are removed because gtest parameter names take only letters,
                             // digits and underscores.
                             std::erase(name, '-');
                             return name;
                         });

// What another workstation changes between two transactions of a run is checked again under the
// next one's locks: the run stops at the entry it can no longer post, with the message naming it,
// the entries before it posted and gone, the rest kept.
struct ChangeMeanwhile {
    const char* name;
    // Runs against the company through a handle of its own, between the run's first and second
    // transactions.
    std::function<void(db::Database& books)> change;
    const char* message;
};

void PrintTo(const ChangeMeanwhile& change, std::ostream* out)
{
    *out << change.name;
}

class JournalPostingChangedMeanwhileTest : public JournalPostingTest,
                                           public ::testing::WithParamInterface<ChangeMeanwhile> {
protected:
    // The hook's lambda refers to the current parameter, so it is cleared before the fixture is
    // torn down.
    void TearDown() override
    {
        setAfterTransactionHook({});
        JournalPostingTest::TearDown();
    }
};

TEST_P(JournalPostingChangedMeanwhileTest, StopsAtTheEntryNoLongerPostable)
{
    const ChangeMeanwhile& c = GetParam();
    // The hook is told how many entries have posted so far; at 1 only ACCR is in, so the change
    // lands before ADJ-1 and RENT.
    setAfterTransactionHook([&](int posted) {
        if (posted == 1) // ACCR posted; ADJ-1 and RENT to come
            useDatabase(company(), c.change);
    });
    try {
        // Bounds of one line and one account make each transaction take a single entry. The run is
        // therefore three transactions, ACCR, ADJ-1 and then RENT, each checked again under its
        // own locks.
        post(English, {.fewestLines = 1, .mostLines = 1, .accounts = 1});
        ADD_FAILURE() << "posted";
    } catch (const JournalPostingRefused& refused) {
        EXPECT_EQ(refused.message().toStdString(), c.message);
    }
    // ADJ-1, which the change does not touch, still posts in the second transaction; only RENT
    // stays, with both its lines.
    EXPECT_EQ(entriesOf(12).size(), 1u);
    EXPECT_EQ(linesOf(12, "RENT").size(), 2u);
    EXPECT_EQ(postedLines().size(), 4u); // ACCR and ADJ-1
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JournalPostingChangedMeanwhileTest,
    ::testing::Values(
        ChangeMeanwhile{"AccountDeleted",
                        [](db::Database& books) {
                            // Removes account 5200, the one RENT debits, while holding the record
                            // lock on its row.
                            db::Table glm(books, "glm");
                            const auto id = glm.idByKey({std::int64_t{5200}});
                            ASSERT_TRUE(id);
                            const auto lock = books.lockRecord("glm", *id);
                            glm.remove(*id);
                        },
                        "Journal entry RENT of 31/01/2024: Entry 1, line 1: the account 5200 does not exist."},
        ChangeMeanwhile{"OutOfBalance",
                        [](db::Database& books) {
                            // Reads RENT's period-12 lines by key prefix, taking the row identity
                            // and account. It lowers the 1010 credit to 1199.99 against the
                            // 1200.00 debit, leaving the entry 0.01 out.
                            db::Table lines(books, "jgld");
                            for (const auto& line : lines.readByKeyPrefix(
                                     {12, "RENT"}, {db::Table::IdentityField, lines.fieldIndex("Jgld_account")}))
                                if (line[1].toInt() == 1010) {
                                    const auto lock = books.lockRecord("jgld", line[0].toInt());
                                    lines.update(line[0].toInt(),
                                                 {{lines.fieldIndex("Jgld_credit"), money("1199.99")}});
                                }
                        },
                        "Journal entry RENT of 31/01/2024: Entry 1 is out of balance by 0.01."},
        ChangeMeanwhile{"CarriedKeyTaken",
                        [](db::Database& books) {
                            // A period-1 header RENT of 29 February takes the key that RENT would
                            // be carried to.
                            tamdesk::test::insertRow(books, "jglh",
                                                     RowValues{{"Jglh_period", 1},
                                                               {"Jglh_reference", "RENT"},
                                                               {"Jglh_date", db::Date(2024, 2, 29)},
                                                               {"Jglh_type", "0- Regular"}});
                        },
                        "Journal entry RENT of 29/02/2024 cannot be carried into period 1: an entry with that "
                        "reference and date is already there."}),
    [](const auto& info) { return std::string(info.param.name); });

// A run over more accounts than a transaction locks one by one: another workstation holding the
// sales account in edit, which no entry names, neither keeps it waiting nor has its user asked.
TEST_F(JournalPostingTest, ARunOverManyAccountsPostsWhileAnotherWorkstationHoldsAnAccountItDoesNotName)
{
    // Adds 150 new accounts, 6000 to 6149, and 75 entries of 1.00, each debiting 6000 + 2e and
    // crediting the next account. No two entries share an account, and none names 4000.
    constexpr int Accounts = 150;
    useDatabase(company(), [](db::Database& books) {
        db::Transaction transaction(books);
        const db::Date date(2024, 12, 20);
        for (int a = 0; a < Accounts; ++a) {
            const std::string description = "Account " + std::to_string(a);
            tamdesk::test::insertRow(books, "glm",
                                     RowValues{{"Glm_account", 6000 + a}, {"Glm_description", description}});
        }
        for (int e = 0; e < Accounts / 2; ++e) {
            const std::string reference = "MANY-" + std::to_string(e);
            tamdesk::test::insertRow(books, "jglh",
                                     RowValues{{"Jglh_period", 12}, {"Jglh_reference", reference}, {"Jglh_date", date},
                                               {"Jglh_type", "0- Regular"}});
            for (int side = 0; side < 2; ++side)
                tamdesk::test::insertRow(books, "jgld",
                                         RowValues{{"Jgld_period", 12},
                                                   {"Jgld_reference", reference},
                                                   {"Jgld_date", date},
                                                   {"Jgld_account", 6000 + 2 * e + side},
                                                   {side == 0 ? "Jgld_debit" : "Jgld_credit", money("1.00")}});
        }
        // All these rows are committed in one transaction before the peer starts.
        transaction.commit();
    });
    // The peer holds glm record 4000 in edit; the test goes on only once the peer reports ready.
    LedgerPeer peer({"edit", QString::fromStdString(company().string()), "glm", "4000"});
    ASSERT_TRUE(peer.ready());

    db::Owner owner;
    db::Database books(owner, company());
    books.open();
    kitcore::ScriptedLockWait wait; // abandons at the first question
    // Worked: SetUp's 3 entries plus these 75 gives 78.
    EXPECT_EQ(postJournal(books, English, wait), 3 + Accounts / 2);
    // No lock question means the run never waited on account 4000.
    EXPECT_EQ(wait.questionsAsked(), 0);
    // SetUp's 6 lines plus two lines for each of the 75 entries, 150 in all.
    EXPECT_EQ(postedLines().size(), 6u + Accounts);
}

// The run's storage holds the books the run posts: the server's own reading on the server, the
// company's SQLite file otherwise.
TEST_F(JournalPostingTest, TheBooksArePostedWhereTheTestRunKeepsThem)
{
    EXPECT_EQ(post(), 3);
    // Whether the SQLite file exists in the company folder after the run shows where the books
    // were kept.
    const bool fileMade = std::filesystem::exists(company() / db::Database::FileName);
    if (onServer()) {
        EXPECT_FALSE(fileMade);
        // The server schema is named after the last component of the company folder.
        const std::string schema = company().filename().string();
        EXPECT_EQ(companydb::test::serverValues(schema, "glm", "Glm_current12", "Glm_account", "5010"),
                  std::vector<std::string>{"3000000"}); // 300.00 in ten-thousandths
    } else {
        EXPECT_TRUE(fileMade);
    }
}

// The work a run does grows with its entries, not with their square: each entry's lines are read
// straight by its key. Counted in the engine's statement steps, never timed.
TEST_F(JournalPostingTest, PostingFourTimesTheEntriesDoesAboutFourTimesTheWork)
{
    if (onServer())
        GTEST_SKIP() << "counts the steps of SQLite statements";
    // Adds the given number of BULK entries to period 12 in one committed transaction, then counts
    // only the steps of the post() that follows. On the second call the first 150 are already
    // posted and gone, so that run sees just the new 600.
    const auto stepsToPost = [&](int entries) {
        {
            db::Owner owner;
            db::Database company(owner, this->company());
            company.open();
            db::Transaction transaction(company);
            db::Table headers(company, "jglh");
            db::Table lines(company, "jgld");
            const db::Date date(2024, 12, 10);
            for (int e = 0; e < entries; ++e) {
                const std::string reference = "BULK-" + std::to_string(e);
                // Header columns in order: period, reference, date, type, total debit, total
                // credit, memo.
                headers.insert({12, reference, date, "0- Regular", money("1.00"), money("1.00"), ""});
                // Line columns in order: period, reference, date, a null fourth column, account,
                // debit, credit.
                lines.insert({12, reference, date, db::Value(), 5010, money("1.00"), db::Money()});
                lines.insert({12, reference, date, db::Value(), 1010, db::Money(), money("1.00")});
            }
            transaction.commit();
        }
        const std::int64_t before = db::sqliteStepsRun();
        post();
        return db::sqliteStepsRun() - before;
    };
    const std::int64_t few = stepsToPost(150);
    const std::int64_t many = stepsToPost(600);
    // Four times the entries at linear cost gives about four times the steps, while quadratic
    // reading would give about sixteen. The bound of six leaves room between the two.
    EXPECT_LT(many, 6 * few) << few << " steps for 150 entries, " << many << " for 600";
}

} // namespace
} // namespace tamdesk::gl::test
