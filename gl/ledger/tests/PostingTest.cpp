// The posting engine against a company made by the installer: where amounts land, how they are
// rounded, what is refused, and that a posting is written whole or not at all.
#include "LedgerCompany.h"

#include "ledger/BankItems.h"
#include "ledger/ControlRecord.h"
#include "ledger/PostingEngine.h"
#include "ledger/PostingError.h"
#include "ledger/PostingPeriods.h"
#include "ledger/PostingWriter.h"

#include "kit/core/LockSet.h"
#include "kit/core/LockWait.h"

#include "core/Error.h"
#include "db/Table.h"
#include "db/Transaction.h"

#include "l10n/Language.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tamdesk::ledger::test {
namespace {

// Every line made by line() carries this fixed date, and the stored date text expected in the
// checks below is its ISO form.
const db::Date Today(2026, 3, 14);

Line line(std::int64_t account, int period, const char* amount, const char* reference = "REF1")
{
    // A general-journal line of type "0" with a fixed description; only account, period, amount
    // and reference vary between callers.
    Line made;
    made.account = account;
    made.period = period;
    made.journal = GeneralJournal;
    made.date = Today;
    made.reference = reference;
    made.amount = money(amount);
    made.type = "0";
    made.description = "Test entry";
    return made;
}

// The amount's text with its sign turned.
std::string negated(const std::string& amount)
{
    // "12.34" becomes "-12.34" and "-0.12" becomes "0.12"; "0" becomes "-0".
    return amount.starts_with("-") ? amount.substr(1) : "-" + amount;
}

Posting posting(std::vector<Entry> entries, std::vector<BankItem> items = {})
{
    // Entries come first and bank items second, the order of Posting's members.
    return Posting{std::move(entries), std::move(items)};
}

std::string column(LedgerCompany& books, std::int64_t account, const std::string& field)
{
    // ifnull makes an empty column read "0", so std::stoll always gets a number for an existing
    // account.
    return books.value("SELECT ifnull(" + field + ", 0) FROM glm WHERE Glm_account = " + std::to_string(account));
}

// Each test gets a new company, and its books are checked when the fixture is destroyed.
class Posting_ : public ::testing::Test {
protected:
    LedgerCompany books;
};

// A year of twelve periods still posts its thirteenth, into the thirteenth column.
TEST_F(Posting_, DebitsAndCreditsLandInTheColumnOfTheirPeriodAndInTheirLines)
{
    // With twelve periods in the year, period 13 must still post, into Glm_current13.
    books.setControl("Ctrl_periods", 12);
    struct Case {
        int period;
        const char* debit;   // on 1010
        const char* column;  // of that period
        const char* untouched; // a column the posting must leave alone
    };
    // Every case uses its own period, and its untouched column is a neighbouring period's column.
    // Period 0 lands in Glm_current14, the same mapping columnsNotMatchingLines uses.
    const Case cases[] = {
        {3, "100.00", "Glm_current3", "Glm_current14"},
        {0, "250.50", "Glm_current14", "Glm_current1"},
        {13, "75.25", "Glm_current13", "Glm_current14"},
        {1, "0.01", "Glm_current1", "Glm_current2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // Snapshot of the untouched column on every account, to compare after the posting.
        const auto before = books.sql("SELECT ifnull(" + std::string(c.untouched) + ", 0) FROM glm");
        // Differences are compared rather than totals, so balances from the default company or
        // earlier cases do not matter.
        const auto debitBefore = std::stoll(column(books, 1010, c.column));
        const auto creditBefore = std::stoll(column(books, 4010, c.column));
        const std::string credit = negated(c.debit);
        books.post(posting({Entry{{line(1010, c.period, c.debit), line(4010, c.period, credit.c_str())}}}));

        EXPECT_EQ(std::stoll(column(books, 1010, c.column)) - debitBefore, money(c.debit).raw());
        EXPECT_EQ(std::stoll(column(books, 4010, c.column)) - creditBefore, -money(c.debit).raw());
        EXPECT_EQ(books.sql("SELECT ifnull(" + std::string(c.untouched) + ", 0) FROM glm"), before);
        // Because each case has its own period, the two lines with the highest account numbers in
        // that period are this posting's: 4010 first, then 1010.
        EXPECT_EQ(books.sql("SELECT Gla_accnt || '|' || Gla_amount FROM gla WHERE Gla_period = "
                            + std::to_string(c.period) + " ORDER BY Gla_accnt DESC LIMIT 2"),
                  (std::vector<std::string>{"4010|" + stored(credit.c_str()), "1010|" + stored(c.debit)}));
    }
    // DISTINCT over every line gives a single row: all lines share journal, date, reference, type
    // and description, and the general journal is stored as 0.
    EXPECT_EQ(books.sql("SELECT DISTINCT Gla_jrnl || '|' || Gla_date || '|' || Gla_reference || '|' || Gla_type || '|' "
                        "|| Gla_desc FROM gla"),
              std::vector<std::string>{"0|2026-03-14|REF1|0|Test entry"});
    EXPECT_TRUE(books.columnsNotMatchingLines().empty());
}

// Half-to-even rounding: 0.125 gives 0.12 while 0.135 gives 0.14. Rounding once matters for
// 1.0051: it gives 1.01, whereas rounding first to 1.005 and then half-to-even would give 1.00.
TEST_F(Posting_, SubCentAmountsRoundOnceHalfToEvenAndTheColumnsStillEqualTheirLines)
{
    struct Case {
        const char* amount;
        const char* rounded;
    };
    const Case cases[] = {{"0.125", "0.12"}, {"0.135", "0.14"}, {"0.385", "0.38"}, {"12.345", "12.34"},
                          {"-0.125", "-0.12"}, {"1.0051", "1.01"}, {"0.0049", "0.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // The balancing line is the rounded amount negated, so the entry balances only once rounded.
        const std::string otherSide = negated(c.rounded);
        // The amount's text is also used as the reference, so each case finds its own stored line
        // by reference.
        books.post(posting({Entry{{line(5010, 2, c.amount, c.amount), line(5020, 2, otherSide.c_str(), c.amount)}}}));
        EXPECT_EQ(books.value(std::string("SELECT Gla_amount FROM gla WHERE Gla_accnt = 5010 AND Gla_reference = '")
                              + c.amount + "'"),
                  stored(c.rounded));
    }
    EXPECT_TRUE(books.columnsNotMatchingLines().empty());
    // Several sub-cent lines on one account and period: each rounded once, the column their sum.
    books.post(posting({Entry{{line(5030, 4, "0.005"), line(5030, 4, "0.015"), line(5030, 4, "0.025"),
                               line(5100, 4, "-0.04")}}}));
    EXPECT_EQ(column(books, 5030, "Glm_current4"), stored("0.04")); // 0.00 + 0.02 + 0.02
    EXPECT_TRUE(books.columnsNotMatchingLines().empty());
}

TEST_F(Posting_, BankItemsPassedWithAPostingAreWrittenWithIt)
{
    // Relies on the default chart naming 1010 as the first bank account; the test stops if it does
    // not.
    books.breaksBooksOnPurpose("passes the engine bank items of cheques whose bank lines it does not post");
    const auto bank = firstBankAccount(books.database());
    ASSERT_EQ(bank, 1010);
    struct Case {
        int type;
        const char* bankLine; // the line on the bank account
        const char* reference;
    };
    // A deposit has a positive bank line and a payables cheque a negative one.
    const Case cases[] = {{Deposit, "250.00", "D-77"}, {PayablesCheque, "-80.00", "1042"}};
    for (const auto& c : cases) {
        const std::string other = negated(c.bankLine);
        const Entry entry{{line(bank, 3, c.bankLine, c.reference), line(1030, 3, other.c_str(), c.reference)}};
        // The template leaves the amount empty; the expected rows below show each stored item
        // takes its bank line's amount.
        const BankItem like{c.type, c.reference, "C100", "Client name", Today, {}};
        books.post(posting({entry}, bankItemsFor({entry}, bank, like)));
    }
    // Concil_tag stays null, shown as "unset"; the two types are stored as 1 and 2.
    EXPECT_EQ(books.sql("SELECT Concil_type || '|' || Concil_reference || '|' || Concil_fou_cli_emp || '|' || Concil_nom "
                        "|| '|' || Concil_date || '|' || Concil_montant || '|' || ifnull(Concil_tag, 'unset') FROM "
                        "concil ORDER BY __id"),
              (std::vector<std::string>{"1|D-77|C100|Client name|2026-03-14|" + stored("250.00") + "|unset",
                                        "2|1042|C100|Client name|2026-03-14|" + stored("-80.00") + "|unset"}));
    // A line on another bank account gives no item.
    const Entry elsewhere{{line(1030, 3, "10.00"), line(1020, 3, "-10.00")}};
    // Only lines on the bank account passed in produce items, so an entry on 1030 and 1020
    // produces none.
    EXPECT_TRUE(bankItemsFor({elsewhere}, bank, BankItem{}).empty());
}

// A posting reads the control record once as it stands, every field or those it names, and a
// company without the record reads as blank.
TEST_F(Posting_, TheControlRecordIsReadOnceAsItStands)
{
    // Constructed without a field list, the record reads every field.
    ControlRecord read(books.database());
    EXPECT_EQ(read.firstBankAccount(), 1010);
    EXPECT_EQ(read.id(), std::stoll(books.value("SELECT __id FROM ctrl")));
    // Asking for a field the table lacks throws the engine's error.
    EXPECT_THROW(read.integer("Ctrl_no_such_field"), db::EDBEngineError);

    // Only the two named fields are read, and the record's id is still that of the same row.
    const ControlRecord some(books.database(), {"Ctrl_periods", std::string(ControlRecord::FirstBankAccountField)});
    EXPECT_EQ(some.id(), read.id());
    EXPECT_EQ(some.firstBankAccount(), 1010);
    // Field names match without regard to case.
    EXPECT_EQ(some.integer("ctrl_PERIODS"), read.integer("Ctrl_periods"));
    // Returns the code of the engine error thrown, or 0 when nothing is thrown.
    const auto codeOf = [](const auto& ask) {
        try {
            ask();
        } catch (const db::EDBEngineError& e) {
            return e.errorCode();
        }
        return 0;
    };
    // A real field left out of the list gives InvalidRequest when asked for, while naming a field
    // the table lacks fails at construction with FieldNotFound.
    EXPECT_EQ(codeOf([&] { some.integer("Ctrl_ar_period"); }), int(db::ErrorCode::InvalidRequest)); // not read
    EXPECT_EQ(codeOf([&] { ControlRecord(books.database(), {"Ctrl_no_such_field"}); }),
              int(db::ErrorCode::FieldNotFound));

    // The table made again with its fields in another order: the positions of the fields named
    // are those of the new definition, not those worked out for the old one.
    db::TableDef reordered = books.database().catalogue().definition("ctrl");
    // The definition's fields are reversed and the table replaced, so every field's position
    // changes.
    std::ranges::reverse(reordered.fields);
    books.database().catalogue().replace(reordered);
    {
        db::Table ctrl(books.database(), "ctrl");
        std::vector<db::Value> values(reordered.fields.size());
        // Values are placed by the new definition's indexes; the other fields keep default values.
        values[size_t(ctrl.fieldIndex("Ctrl_periods"))] = 13;
        values[size_t(ctrl.fieldIndex(ControlRecord::FirstBankAccountField))] = 1020;
        ctrl.insert(values);
    }
    const ControlRecord remade(books.database(), {"Ctrl_periods", std::string(ControlRecord::FirstBankAccountField)});
    EXPECT_EQ(remade.integer("Ctrl_periods"), 13);
    EXPECT_EQ(remade.firstBankAccount(), 1020);
    EXPECT_EQ(remade.integer("CTRL_periods"), 13);
    // Read again so that the id deleted next is the current row's.
    read = ControlRecord(books.database());
    {
        // The row is locked while it is removed, and the lock goes when the block ends.
        const auto lock = books.database().lockRecord("ctrl", read.id());
        db::Table(books.database(), "ctrl").remove(read.id());
    }
    // With no control record the id is 0, integers read 0 and text reads empty, whether every
    // field or only some are asked for.
    const ControlRecord none(books.database());
    EXPECT_EQ(none.id(), 0);
    EXPECT_EQ(none.integer("Ctrl_periods"), 0);
    EXPECT_EQ(none.firstBankAccount(), 0);
    EXPECT_EQ(none.text("Ctrl_fed_tax_no"), "");
    const ControlRecord noneOfSome(books.database(), {"Ctrl_periods"});
    EXPECT_EQ(noneOfSome.id(), 0);
    EXPECT_EQ(noneOfSome.integer("Ctrl_periods"), 0);
}

// Whatever the number of periods of the year, a ledger posts into the columns of periods 0 to 13 and
// nowhere else; a field that takes a ledger's period by the same rule takes the same periods.
TEST_F(Posting_, ALedgerPostsIntoPeriodsZeroToThirteenWhateverTheNumberOfPeriods)
{
    // Whatever Ctrl_periods says (0, 1, 12 or 13), exactly the periods 0 to 13 are accepted; 14,
    // -1 and 99 are refused.
    const struct {
        int periods;
        int period;
        bool accepted;
    } cases[] = {{12, 12, true}, {12, 13, true}, {0, 13, true},   {0, 0, true},    {1, 7, true},
                 {13, 13, true}, {13, 14, false}, {12, -1, false}, {12, 99, false}};
    const kitcore::PeriodRule typed = postingPeriodRule({"refused", "refusé"});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.period) + " of " + std::to_string(c.periods));
        books.setControl("Ctrl_periods", c.periods);
        // Snapshot of glm, gla and concil, taken after the control record is set.
        const auto before = books.books();
        bool posted = true;
        try {
            books.post(posting({Entry{{line(1010, c.period, "5.00"), line(4010, c.period, "-5.00")}}}));
        } catch (const PostingError& error) {
            EXPECT_EQ(error.reason(), PostingError::Reason::PeriodOutOfRange);
            posted = false;
        }
        EXPECT_EQ(posted, c.accepted);
        // The books change exactly when the posting is accepted.
        EXPECT_EQ(books.books() == before, !c.accepted);
        // The engine, isPostingPeriod and a typed period under the posting rule must all agree on
        // every case.
        EXPECT_EQ(isPostingPeriod(c.period), c.accepted);
        EXPECT_EQ(kitcore::typedPeriod(QString::number(c.period), typed).period.has_value(), c.accepted);
    }
}

TEST_F(Posting_, AnEntryThatCannotBePostedWritesNothingAndSaysWhy)
{
    books.setControl("Ctrl_periods", 12);
    struct Case {
        const char* name;
        Posting posting;
        PostingError::Reason reason;
        const char* english;
        const char* french;
    };
    // Entries and lines in messages count from 1. In "missing account" the first entry is valid,
    // yet nothing of it may be written. "Unbalanced once rounded" gives 0.12 and -0.14, off by
    // -0.02. In the last case the first entry alone is accepted, so the refusal of entry 2's
    // identical line comes from adding it to the same account and period.
    const Case cases[] = {
        {"missing account",
         posting({Entry{{line(1010, 1, "5.00"), line(4010, 1, "-5.00")}},
                  Entry{{line(1010, 1, "5.00"), line(9999, 1, "-5.00")}}}),
         PostingError::Reason::MissingAccount, "Entry 2, line 2: the account 9999 does not exist.",
         "Écriture 2, ligne 2 : le compte 9999 n'existe pas."},
        {"unbalanced", posting({Entry{{line(1010, 1, "5.00"), line(4010, 1, "-4.99")}}}),
         PostingError::Reason::Unbalanced, "Entry 1 is out of balance by 0.01.",
         "L'écriture 1 ne balance pas : écart de 0.01."},
        {"unbalanced once rounded", posting({Entry{{line(1010, 1, "0.125"), line(4010, 1, "-0.135")}}}),
         PostingError::Reason::Unbalanced, "Entry 1 is out of balance by -0.02.",
         "L'écriture 1 ne balance pas : écart de -0.02."},
        {"period past the columns", posting({Entry{{line(1010, 14, "5.00"), line(4010, 14, "-5.00")}}}),
         PostingError::Reason::PeriodOutOfRange, "Entry 1, line 1: the period 14 is not between 0 and 13.",
         "Écriture 1, ligne 1 : la période 14 n'est pas entre 0 et 13."},
        {"negative period", posting({Entry{{line(1010, 1, "5.00"), line(4010, -1, "-5.00")}}}),
         PostingError::Reason::PeriodOutOfRange, "Entry 1, line 2: the period -1 is not between 0 and 13.",
         "Écriture 1, ligne 2 : la période -1 n'est pas entre 0 et 13."},
        {"amount past what a column holds",
         posting({Entry{{line(1010, 1, "900000000000000"), line(1020, 1, "-900000000000000")}},
                  Entry{{line(1010, 1, "900000000000000"), line(1020, 1, "-900000000000000")}}}),
         PostingError::Reason::AmountTooLarge,
         "Entry 2, line 1: the amount 900000000000000.00 is too large for the books.",
         "Écriture 2, ligne 1 : le montant 900000000000000.00 est trop grand pour les livres."},
    };
    // One snapshot is taken for all cases, so every refused posting must leave the books exactly
    // as they were at the start.
    const auto before = books.books();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            books.post(c.posting);
            // Reached only when post() did not throw.
            ADD_FAILURE() << "posted";
        } catch (const PostingError& e) {
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_EQ(e.message(l10n::English).toStdString(), c.english);
            EXPECT_EQ(e.message(l10n::French).toStdString(), c.french);
        }
        EXPECT_EQ(books.books(), before);
    }
}

TEST_F(Posting_, AFailureHalfWayLeavesTheBooksAndTheCallersWritesAsTheyWere)
{
    // An earlier posting gives the accounts balances, so a rollback has to restore non-empty
    // columns.
    books.post(posting({Entry{{line(1010, 1, "40.00"), line(4010, 1, "-40.00")}}}));
    const auto before = books.books();
    const Entry entry{{line(1010, 2, "10.00", "HALF"), line(1030, 2, "5.00", "HALF"), line(4010, 2, "-15.00", "HALF")}};
    const auto bank = posting({entry}, {BankItem{Deposit, "HALF", "", "Deposit", Today, money("10.00")}});
    auto jglhRows = [&] { return books.value("SELECT count(*) FROM jglh"); };
    // The caller's write, a jglh header, goes into the posting's own transaction and must
    // disappear with it on failure.
    auto callerWrites = [&] {
        db::Table headers(books.database(), "jglh");
        headers.insert({2, "CARRIED", Today, "1- Recurring", money("15.00"), money("15.00"), "Carried"});
    };
    // Every row the posting writes (3 accounts, 3 lines, 1 bank item) is a place to fail.
    for (int failAt = 1; failAt <= 7; ++failAt) {
        SCOPED_TRACE(failAt);
        // The hook gets the number of rows written so far and throws when that count reaches
        // failAt, so each pass fails one row later than the last.
        setAfterWriteHook([failAt](int written) {
            if (written == failAt)
                throw std::runtime_error("disk full");
        });
        // The hook's exception comes out of post() as std::runtime_error.
        EXPECT_THROW(books.post(bank, callerWrites), std::runtime_error);
        EXPECT_EQ(books.books(), before);
        EXPECT_EQ(jglhRows(), "0");
    }
    // The hook is cleared, otherwise the posting below would fail as well.
    setAfterWriteHook({});
    // After seven rolled-back attempts one successful posting must leave one set of rows: three
    // lines, one bank item and one header.
    books.post(bank, callerWrites); // a re-run after the failures posts it once
    EXPECT_EQ(books.value("SELECT count(*) FROM gla WHERE Gla_reference = 'HALF'"), "3");
    EXPECT_EQ(books.value("SELECT count(*) FROM concil"), "1");
    EXPECT_EQ(jglhRows(), "1");
    EXPECT_TRUE(books.columnsNotMatchingLines().empty());
}

TEST_F(Posting_, ACallerThatOwnsTheTransactionCommitsOrRollsBackThePostingWithItsOwnWrites)
{
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit);
        auto& company = books.database();
        // Here the caller does each step post() would do: prepare, add its own row and the
        // posting's rows to one lock set, acquire, then write inside its own transaction.
        const auto prepared = preparePosting(company, posting({Entry{{line(1010, 4, "9.99", "OWN"), line(4010, 4, "-9.99", "OWN")}}}));
        kitcore::LockSet locks(company);
        const auto control = std::stoll(books.value("SELECT __id FROM ctrl"));
        locks.add("ctrl", control); // the caller's own row
        addLocks(prepared, locks);
        kitcore::ScriptedLockWait noWait;
        // Locks are taken before the transaction opens and released only after it commits or rolls
        // back.
        locks.acquire(noWait);
        db::Transaction transaction(company);
        writePosting(company, prepared, false);
        db::Table ctrl(company, "ctrl");
        ctrl.update(control, {{ctrl.fieldIndex("Ctrl_gl_period"), 4}});
        if (commit)
            transaction.commit();
        else
            transaction.rollback();
        locks.release();
        EXPECT_EQ(books.value("SELECT count(*) FROM gla WHERE Gla_reference = 'OWN'"), commit ? "2" : "0");
        // A rollback also undoes the caller's own update, leaving the control record's original
        // period of 1.
        EXPECT_EQ(books.value("SELECT Ctrl_gl_period FROM ctrl"), commit ? "4" : "1");
        // After a rollback the column is empty again, which ifnull shows as "0".
        EXPECT_EQ(column(books, 1010, "Glm_current4"), commit ? stored("9.99") : "0");
    }
}

// A workstation's user who keeps waiting (or gives up at the first question), while another
// workstation lets its row go after a number of pauses.
class OtherWorkstationLetsGo : public kitcore::LockWait {
public:
    // Holds another connection's lock on a row; the engine's waits run on a simulated clock, so no
    // real time passes.
    OtherWorkstationLetsGo(db::RecordLock held, int pausesBeforeRelease, bool keepWaiting)
        : held_(std::move(held)), releaseAfter_(pausesBeforeRelease), keepWaiting_(keepWaiting)
    {
    }
    int pauses = 0;
    int questions = 0;

protected:
    // Time only moves when pause() adds the milliseconds asked for.
    std::int64_t nowMs() override { return clockMs_; }
    void pause(int milliseconds) override
    {
        clockMs_ += milliseconds;
        // The held row is released on the releaseAfter_-th pause, counting from 1.
        if (++pauses == releaseAfter_)
            held_.release();
    }
    // Counts each question and always gives the same answer.
    bool keepWaiting() override
    {
        ++questions;
        return keepWaiting_;
    }

private:
    // Releasing this lock is what lets the posting go on.
    db::RecordLock held_;
    int releaseAfter_;
    bool keepWaiting_;
    std::int64_t clockMs_ = 0;
};

TEST_F(Posting_, ALockedAccountRowIsWaitedForThenPostedOnceOrTheWaitIsAbandonedWithNothingWritten)
{
    struct Case {
        int releaseAfterPauses;
        bool keepWaiting;
        bool posted;
    };
    // A second owner and database on the same folder act as the other workstation, so its locks
    // block this company's posting.
    db::Owner other;
    db::Database otherView(other, books.folder());
    otherView.open();
    // Release after 3 pauses or after 60 with a user who keeps waiting, and after 60 with a user
    // who gives up at the first question.
    for (const Case c : {Case{3, true, true}, Case{60, true, true}, Case{60, false, false}}) {
        SCOPED_TRACE(c.releaseAfterPauses);
        const auto before = books.value("SELECT count(*) FROM gla");
        const auto ledgerBefore = books.books();
        // Each case locks 4010's glm row afresh from the other connection, and the wait object
        // owns that lock.
        OtherWorkstationLetsGo wait(otherView.lockRecord("glm", books.accountId(4010)), c.releaseAfterPauses,
                                    c.keepWaiting);
        kitcore::LockSet locks(books.database());
        try {
            post(books.database(), posting({Entry{{line(1010, 6, "3.00", "WAIT"), line(4010, 6, "-3.00", "WAIT")}}}),
                 locks, wait);
            EXPECT_TRUE(c.posted);
            EXPECT_EQ(std::stoi(books.value("SELECT count(*) FROM gla")), std::stoi(before) + 2);
            // The posting goes ahead exactly on the pause that released the row.
            EXPECT_EQ(wait.pauses, c.releaseAfterPauses);
        } catch (const db::EDBEngineError&) {
            // Engine errors are rethrown so they fail the test instead of being taken for an
            // abandoned wait.
            throw;
        } catch (...) { // the silent abort of an abandoned wait
            EXPECT_FALSE(c.posted);
            // A user who gives up is asked only once, and nothing is written.
            EXPECT_EQ(wait.questions, 1);
            EXPECT_EQ(books.books(), ledgerBefore);
        }
    }
    EXPECT_TRUE(books.columnsNotMatchingLines().empty());
}

TEST_F(Posting_, AChequeUpdateLineAddsToThePostedLineWithTheSameKey)
{
    books.breaksBooksOnPurpose("posts the cheque update's lines alone, without the supplier rows and bank items of a cheque run");
    // Cash disbursements journal, blank type, and set to add into an existing line with the same
    // key.
    auto cheque = [](std::int64_t account, const char* amount, const char* reference) {
        Line made = line(account, 5, amount, reference);
        made.journal = CashDisbursementsJournal;
        made.type.clear();
        made.addToExisting = true;
        return made;
    };
    // The bank line does not add to anything, so every posting writes a new one.
    Line bank = line(1010, 5, "-30.00", "1001");
    bank.journal = CashDisbursementsJournal;
    books.post(posting({Entry{{bank, cheque(2100, "30.00", "1001")}}}));
    bank.amount = money("-20.00");
    // Both 2100 lines add into the first posting's line for cheque 1001: 30.00 + 12.50 + 7.50.
    books.post(posting({Entry{{bank, cheque(2100, "12.50", "1001"), cheque(2100, "7.50", "1001")}}}));
    Line otherCheque = bank;
    otherCheque.reference = "1002";
    // Reference 1002 is a different key, so its 2100 line is new.
    books.post(posting({Entry{{otherCheque, cheque(2100, "20.00", "1002")}}}));

    // Lines are written in account order; the first cheque's line on 2100 holds 30.00 + 12.50 + 7.50.
    const std::vector<std::string> expected{"1010|1001|" + stored("-30.00"), "2100|1001|" + stored("50.00"),
                                            "1010|1001|" + stored("-20.00"), "1010|1002|" + stored("-20.00"),
                                            "2100|1002|" + stored("20.00")};
    EXPECT_EQ(books.sql("SELECT Gla_accnt || '|' || Gla_reference || '|' || Gla_amount FROM gla ORDER BY __id"),
              expected);
    EXPECT_EQ(books.value("SELECT Gla_amount FROM gla WHERE Gla_accnt = 2100 AND Gla_reference = '1001'"),
              stored("50.00"));
    EXPECT_TRUE(books.columnsNotMatchingLines().empty());
}

// Lines of one key that add to a posted line all go into it, though a line of the same key that
// does not add to it stands between them in the posting.
TEST_F(Posting_, EveryLineThatAddsToAPostedLineGoesIntoItWhateverStandsBetweenThem)
{
    books.breaksBooksOnPurpose("posts the cheque update's lines alone, without the supplier rows and bank items of a cheque run");
    // Every line uses period 5 and reference 1001; only whether it adds into an existing line
    // varies.
    auto cheque = [](std::int64_t account, const char* amount, bool adds) {
        Line made = line(account, 5, amount, "1001");
        made.journal = CashDisbursementsJournal;
        made.type.clear();
        made.addToExisting = adds;
        return made;
    };
    books.post(posting({Entry{{cheque(1010, "-10.00", false), cheque(2100, "10.00", false)}}}));
    // The 1.00 and 3.00 lines add into the posted 10.00, making 14.00, while the 2.00 line between
    // them is written as a new line; -6.00 balances the three.
    books.post(posting({Entry{{cheque(1010, "-6.00", false), cheque(2100, "1.00", true), cheque(2100, "2.00", false),
                               cheque(2100, "3.00", true)}}}));

    EXPECT_EQ(books.sql("SELECT Gla_amount FROM gla WHERE Gla_accnt = 2100 ORDER BY __id"),
              (std::vector<std::string>{stored("14.00"), stored("2.00")}));
    EXPECT_TRUE(books.columnsNotMatchingLines().empty());
}

// A cheque update's line on an account, in period 5 of the cash disbursements journal.
Line chequeLine(std::int64_t account, const char* amount, const std::string& reference, const db::Date& date = Today,
                int journal = CashDisbursementsJournal)
{
    // Period 5, the default date and the cash disbursements journal unless given; these with
    // account and reference form the key a line is matched on.
    Line made = line(account, 5, amount);
    made.journal = journal;
    made.date = date;
    made.reference = reference;
    made.type.clear();
    made.addToExisting = true;
    return made;
}

// The lines of the accounts from 2100 on, by their identity: account, journal, date, reference and amount.
std::vector<std::string> chequeLines(LedgerCompany& books)
{
    // Accounts 2100 to 3999 exclude the 1010 bank lines and the added 700000 accounts; a null
    // reference shows as "-".
    return books.sql("SELECT Gla_accnt || '|' || Gla_jrnl || '|' || Gla_date || '|' || ifnull(Gla_reference, '-') || '|' "
                     "|| Gla_amount FROM gla WHERE Gla_accnt >= 2100 AND Gla_accnt < 4000 ORDER BY __id");
}

// A cheque's line finds the line posted with its whole key (the first of them when there are
// several) and no other, whether the look-up reads the ranges of the journals and references (every
// key's reference given), or with a blank reference among the keys the accounts' ranges of the
// period or the journal's: of those two, the one that holds the fewer lines, which the other lines
// posted here decide.
TEST_F(Posting_, AChequeLineAddsToTheFirstLinePostedWithItsWholeKeyWhicheverRangesAreRead)
{
    const struct Case {
        const char* what;
        int journal;            // of 40 lines posted beforehand in period 5
        bool onTheRunsAccounts; // on 2100 and 2200, else on accounts of their own
        bool referencesLongest; // 40 lines more of the run's first reference and journal, in period 6
        bool journalFewer;      // the run's journals hold fewer lines in period 5 than its accounts
    } cases[] = {
        {"the references' ranges are the shortest", CashDisbursementsJournal, false, false, false},
        {"the accounts' ranges are shorter", CashDisbursementsJournal, false, true, false},
        {"the journals' ranges are shorter", GeneralJournal, true, true, true},
    };
    // Each case and reference variant uses a new company, so the line counts that decide the
    // ranges come only from what it posts.
    for (const Case& c : cases)
        for (const bool blankToo : {false, true}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(blankToo ? "a blank reference among the keys" : "every reference given");
            LedgerCompany fresh;
            fresh.breaksBooksOnPurpose("posts entries whose lines each carry a reference of their own");
            // Accounts 700000 to 700079: forty for the earlier lines not on the run's accounts,
            // and forty for the extra period 6 lines.
            fresh.addAccounts(700000, 80);
            Entry earlier;
            for (int i = 0; i < 40; ++i) {
                // i % 4 < 2 sends i = 0, 1, 4, 5 and so on to 2100 and the rest to 2200, twenty
                // lines each.
                const std::int64_t account = c.onTheRunsAccounts ? (i % 4 < 2 ? 2100 : 2200) : 700000 + i;
                // Amounts alternate -1.00 and 1.00, so the forty lines sum to zero and need no
                // bank line; references E0 to E39 are all distinct.
                Line made = chequeLine(account, i % 2 ? "1.00" : "-1.00", "E" + std::to_string(i), Today, c.journal);
                made.addToExisting = false;
                earlier.lines.push_back(made);
                if (!c.referencesLongest)
                    continue;
                // Forty period 6 lines with reference 1001 in the cash disbursements journal
                // lengthen that reference's range without touching period 5.
                made = chequeLine(700040 + i, i % 2 ? "1.00" : "-1.00", "1001");
                made.period = 6;
                made.addToExisting = false;
                earlier.lines.push_back(made);
            }
            fresh.post(posting({earlier}));
            // Two lines with one key (posted apart, as lines of their own), then lines that differ from
            // it in one part each.
            Line first = chequeLine(2100, "10.00", "1001"), second = first;
            first.addToExisting = second.addToExisting = false;
            second.amount = money("20.00");
            // Appends a 1010 line carrying the negated sum, with the first line's reference, date
            // and journal, so every entry balances.
            const auto balanced = [](std::vector<Line> lines) {
                db::Money sum;
                for (const Line& made : lines)
                    sum += made.amount;
                Line bank = chequeLine(1010, "0", lines.front().reference, lines.front().date, lines.front().journal);
                bank.amount = -sum;
                bank.addToExisting = false;
                lines.push_back(bank);
                return Entry{std::move(lines)};
            };
            Line blank = chequeLine(2100, "6.00", "");
            blank.addToExisting = false;
            // The key twice, then one line each that differs only in date, journal or reference,
            // and one with a blank reference.
            fresh.post(posting({balanced({first}), balanced({second}),
                                balanced({chequeLine(2100, "1.00", "1001", db::Date(2026, 3, 15))}),
                                balanced({chequeLine(2100, "1.00", "1001", Today, PurchasesJournal)}),
                                balanced({chequeLine(2100, "1.00", "1002")}), balanced({blank})}));
            // Journals 3 and 4 are purchases and cash disbursements, as the expected lines below
            // show.
            const auto journalLines =
                std::stoi(fresh.value("SELECT count(*) FROM gla WHERE Gla_jrnl IN (3, 4) AND Gla_period = 5"));
            const auto accountLines =
                std::stoi(fresh.value("SELECT count(*) FROM gla WHERE Gla_accnt IN (2100, 2200) AND Gla_period = 5"));
            // Confirms the setup gives the intended ranges. In the first case, journals 3 and 4
            // hold 40 + 12 period 5 lines against 6 on 2100 and 2200; in the third, the general
            // journal lines bring the accounts to 46 against 12.
            ASSERT_EQ(journalLines < accountLines, c.journalFewer) << journalLines << " against " << accountLines;
            const auto before = chequeLines(fresh);

            // The run: each key once, the first key twice (its two lines go into one) and a key no line
            // has; with a blank reference among its keys, a line that adds to the blank one.
            Posting run = posting({balanced({chequeLine(2100, "0.50", "1001"), chequeLine(2100, "0.25", "1001")}),
                                   balanced({chequeLine(2100, "2.00", "1001", db::Date(2026, 3, 15))}),
                                   balanced({chequeLine(2100, "3.00", "1001", Today, PurchasesJournal)}),
                                   balanced({chequeLine(2100, "4.00", "1002"), chequeLine(2200, "5.00", "1002")})});
            if (blankToo)
                run.entries.push_back(balanced({chequeLine(2100, "0.60", "")}));
            fresh.post(run);

            auto expected = before;
            const auto at = [&](const std::string& line) {
                const auto found = std::find(expected.begin(), expected.end(), line);
                EXPECT_NE(found, expected.end()) << line;
                return found;
            };
            *at("2100|4|2026-03-14|1001|" + stored("10.00")) = "2100|4|2026-03-14|1001|" + stored("10.75");
            *at("2100|4|2026-03-15|1001|" + stored("1.00")) = "2100|4|2026-03-15|1001|" + stored("3.00");
            *at("2100|3|2026-03-14|1001|" + stored("1.00")) = "2100|3|2026-03-14|1001|" + stored("4.00");
            *at("2100|4|2026-03-14|1002|" + stored("1.00")) = "2100|4|2026-03-14|1002|" + stored("5.00");
            // No line has this key, so it is written new, after every earlier line.
            expected.push_back("2200|4|2026-03-14|1002|" + stored("5.00"));
            // A blank reference may be stored null or empty; the expected text uses whatever was
            // stored.
            const std::string blankLine =
                "2100|4|2026-03-14|"
                + fresh.value("SELECT ifnull(Gla_reference, '-') FROM gla WHERE Gla_accnt = 2100 AND (Gla_reference IS "
                              "NULL OR Gla_reference = '')")
                + "|";
            *at(blankLine + stored("6.00")) = blankLine + stored(blankToo ? "6.60" : "6.00");
            // Bank lines on 1010 fall outside chequeLines, so this compares only the cheque lines.
            EXPECT_EQ(chequeLines(fresh), expected);
            EXPECT_TRUE(fresh.columnsNotMatchingLines().empty());
        }
}

// References are compared as the ledger stores them (cut to their twenty characters), blank ones
// included; a run over more accounts than one statement of the look-up names finds every line.
TEST_F(Posting_, AChequeLineFindsItsLineByTheStoredReferenceAndOverManyAccounts)
{
    books.breaksBooksOnPurpose("posts entries whose lines each carry a reference of their own");
    // Both references are 24 characters long and share their first 20, so once cut they are the
    // same stored reference.
    const std::string longer = "REFERENCE-LONGER-THAN-20";
    const std::string otherEnd = "REFERENCE-LONGER-THAN-21";
    books.post(posting({Entry{{chequeLine(2100, "10.00", longer), chequeLine(1010, "-10.00", "")}}}));
    books.post(posting({Entry{{chequeLine(2100, "1.00", otherEnd), chequeLine(2100, "2.00", longer),
                               chequeLine(1010, "-3.00", "")}}}));
    // All three lines become one: 10.00 + 1.00 + 2.00, stored under the cut reference.
    EXPECT_EQ(chequeLines(books), std::vector<std::string>{"2100|4|2026-03-14|" + longer.substr(0, 20) + "|"
                                                          + stored("13.00")});
    // The blank-reference bank lines match each other too: -10.00 and -3.00 end up in one line.
    EXPECT_EQ(books.sql("SELECT ifnull(Gla_reference, '-') || '|' || Gla_amount FROM gla WHERE Gla_accnt = 1010"),
              std::vector<std::string>{books.value("SELECT ifnull(Gla_reference, '-') FROM gla WHERE Gla_accnt = 1010")
                                       + "|" + stored("-13.00")});

    constexpr int Accounts = 1200; // more than one statement names
    books.addAccounts(700000, Accounts);
    // One entry with a line of the given amount on each of the 1200 accounts, reference 2001,
    // balanced by a bank line.
    const auto run = [&](const char* amount) {
        Entry entry;
        for (int i = 0; i < Accounts; ++i)
            entry.lines.push_back(chequeLine(700000 + i, amount, "2001"));
        Line bank = chequeLine(1010, "0", "2001");
        // The amount times the number of accounts, negated: 1.00 gives -1200.00.
        bank.amount = db::Money::fromRaw(-money(amount).raw() * Accounts);
        entry.lines.push_back(bank);
        return posting({entry});
    };
    books.post(run("1.00"));
    const auto lines = books.value("SELECT count(*) FROM gla");
    books.post(run("2.00"));
    // The second run adds into every first-run line, bank line included, so the count of lines
    // does not change and each account holds 1.00 + 2.00.
    EXPECT_EQ(books.value("SELECT count(*) FROM gla"), lines) << "every line added to its posted line";
    EXPECT_EQ(books.sql("SELECT DISTINCT Gla_amount FROM gla WHERE Gla_accnt >= 700000"),
              std::vector<std::string>{stored("3.00")});
    EXPECT_TRUE(books.columnsNotMatchingLines().empty());
}

TEST_F(Posting_, PastTheAccountLimitThePostingLocksTheWholeChartInsteadOfRows)
{
    // One account more than the limit, so the second case can post past it.
    books.addAccounts(700000, int(AccountLockLimit) + 1);
    struct Case {
        int accounts;           // posted to, from 700000 on
        bool untouchedRowLocked; // a row the posting does not touch
    };
    // Ten accounts stay under the limit and lock rows only; one past the limit locks the whole
    // chart, including 1010, which the posting does not touch.
    for (const Case c : {Case{10, false}, Case{int(AccountLockLimit) + 1, true}}) {
        SCOPED_TRACE(c.accounts);
        Entry entry;
        for (int i = 0; i < c.accounts; ++i)
            entry.lines.push_back(line(700000 + i, 1, i + 1 < c.accounts ? "1.00" : "0"));
        entry.lines.back().amount = money(std::to_string(-(c.accounts - 1)).c_str());
        db::Owner other;
        db::Database otherView(other, books.folder());
        otherView.open();
        // Tries to lock the row from the other connection; only a RecordLocked error counts as
        // locked by the posting. A lock that succeeds is released when the try block ends.
        auto lockedByPosting = [&](std::int64_t id) {
            try {
                const auto lock = otherView.lockRecord("glm", id);
                return false;
            } catch (const db::EDBEngineError& e) {
                return e.is(db::ErrorCode::RecordLocked);
            }
        };
        std::vector<bool> seen;
        // After the first row is written the posting's locks are still held, so the probe sees
        // them.
        setAfterWriteHook([&](int written) {
            if (written == 1)
                seen = {lockedByPosting(books.accountId(700000)), lockedByPosting(books.accountId(1010))};
        });
        books.post(posting({entry}));
        // The hook captures locals by reference and has to be cleared before they go out of scope.
        setAfterWriteHook({});
        EXPECT_EQ(seen, (std::vector<bool>{true, c.untouchedRowLocked}));
        // Once the posting's transaction ends, its locks are gone.
        EXPECT_FALSE(lockedByPosting(books.accountId(700000))) << "released with the transaction";
    }
}

} // namespace
} // namespace tamdesk::ledger::test
