// Saving and deleting cheques of the list, read back from the cheque tables: lines replaced and
// numbered again, a new cheque after the highest sequence, and a failure that keeps the old lines.
#include "cheques/ChequeEditing.h"
#include "cheques/ChequeStore.h"
#include "cheques/ChequeTables.h"

#include "LedgerFixture.h"

#include "kit/core/LockWait.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Table.h"

#include <QProcess>

namespace tamdesk::cheques::test {
namespace {

using gl::test::money;

// Builds a line for supplier NORTH that pays its whole amount, so the line's payment is what
// cheque() adds into the header total.
ChequeLine line(const char* invoice, const char* amount)
{
    ChequeLine l;
    l.supplier = "NORTH";
    l.invoice = invoice;
    l.amount = money(amount);
    l.payment = l.amount;
    return l;
}

// Builds a cheque whose header amount is the sum of its lines' payments, with the first two
// distribution slots balancing. For lines of 10.00 and 20.00, account 2100 gets 30.00 and account
// 1010 gets -30.00. The seq passed in matters only for a save of an existing cheque, because a new
// save assigns its own.
Cheque cheque(std::int64_t seq, std::vector<ChequeLine> lines)
{
    Cheque c;
    c.header.seq = seq;
    c.header.supplier = "NORTH";
    c.header.date = db::Date(2026, 3, 10);
    db::Money total;
    for (const auto& l : lines)
        total += l.payment;
    c.header.amount = total;
    c.header.distribution[0] = {2100, total};
    c.header.distribution[1] = {1010, -total};
    c.lines = std::move(lines);
    return c;
}

class ChequeStoreTest : public gl::test::LedgerFixture {
protected:
    // When the fixture skips, nothing is opened and TearDown resets null pointers. Otherwise the
    // tables are created if missing and three new cheques with sequences 1 to 3 are saved, two
    // lines each, so apchqd starts with six lines.
    void SetUp() override
    {
        LedgerFixture::SetUp();
        if (IsSkipped())
            return;
        owner_ = std::make_unique<db::Owner>();
        books_ = std::make_unique<db::Database>(*owner_, company());
        books_->open();
        createChequeTablesIfMissing(*books_);
        for (std::int64_t seq = 1; seq <= 3; ++seq)
            save(cheque(seq, {line("A1", "10.00"), line("A2", "20.00")}), true);
    }
    // The database is released before the owner it was built with.
    void TearDown() override
    {
        books_.reset();
        owner_.reset();
    }

    // Saves as the editor does: the header row written in the save's transaction.
    std::int64_t save(Cheque c, bool isNew)
    {
        // An existing cheque finds its header row's bookmark by sequence before the save. A new
        // cheque passes no id.
        std::optional<std::int64_t> id;
        if (!isNew)
            id = headerId(c.header.seq);
        kitcore::ScriptedLockWait wait;
        // The header is written inside the callback given to saveCheque, so it lands in the same
        // transaction as the lines. The lambda captures c by reference, so the sequence it assigns
        // to a new header is the one it returns.
        return saveCheque(*books_, id, c.lines, wait, [&] {
            db::Table headers(*books_, "apchqh");
            if (isNew) {
                // The sequence is read inside the callback as the highest plus one. With 1 and 3
                // left after deleting 2, the next is 4, not the freed 2.
                c.header.seq = highestSequence(*books_) + 1;
                headers.insert(headerValues(c.header));
            } else {
                // Updating an existing header rewrites only Apchqh_desc, from header.words; the
                // other header fields stay as stored.
                headers.update(*id, {{headers.fieldIndex("Apchqh_desc"), db::Value(c.header.words)}});
            }
            return c.header.seq;
        });
    }

    // Finds the header row by its key, the sequence, and returns its bookmark as the row id. A
    // missing sequence fails the test but still returns whatever bookmark the dataset holds.
    std::int64_t headerId(std::int64_t seq)
    {
        db::Dataset row(*books_);
        row.setTableName("apchqh");
        row.open();
        EXPECT_TRUE(row.findKey({db::Value(seq)}));
        return row.bookmark();
    }

    std::unique_ptr<db::Owner> owner_;
    std::unique_ptr<db::Database> books_;
};

// Cheque 2 loses its first line A1 and gains B7. The lines read back are A2 and B7 numbered 1 and
// 2, and apchqd still holds 2+2+2 = 6 lines, so the old lines were replaced rather than added to.
TEST_F(ChequeStoreTest, ASaveReplacesTheLinesNumberedAgain)
{
    Cheque edited = *readCheque(*books_, 2);
    edited.lines.erase(edited.lines.begin());
    edited.lines.push_back(line("B7", "5.00"));
    edited.header.words = "changed";
    save(edited, false);
    const auto saved = readCheque(*books_, 2);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->lines.size(), 2u);
    EXPECT_EQ(saved->lines[0].invoice, "A2");
    EXPECT_EQ(saved->lines[0].lineNo, 1);
    EXPECT_EQ(saved->lines[1].invoice, "B7");
    EXPECT_EQ(saved->lines[1].lineNo, 2);
    EXPECT_EQ(saved->header.words, "changed");
    EXPECT_EQ(readCheque(*books_, 1)->lines.size(), 2u) << "other cheques keep their lines";
    EXPECT_EQ(table("apchqd").size(), 6u);
}

// The printing run reads of each cheque the fields it checks and posts, as the whole read has them
// (every distribution line in its place), and the lines of its own sequence number alone: a cheque
// without lines has none, a line of no cheque is left out.
TEST_F(ChequeStoreTest, TheRunReadsTheFieldsItPostsOfEachChequeAndItsOwnLines)
{
    // The fourth cheque fills every distribution slot with account 5000+i and amount i+1 whole
    // units (raw (i+1)×scale), so a slot read into the wrong place would break the comparison.
    Cheque full = cheque(0, {line("B1", "5.00")});
    full.header.name = "North Supply";
    full.header.address1 = "1 Main Street";
    full.header.chequeNumber = "1004";
    full.header.words = "Five";
    for (std::size_t i = 0; i < full.header.distribution.size(); ++i)
        full.header.distribution[i] = {std::int64_t(5000 + i), db::Money::fromRaw(std::int64_t(i + 1) * db::Money::scale)};
    save(full, true);
    // The fifth cheque has no lines, and the stray line with sequence 9 belongs to no header.
    save(cheque(0, {}), true);
    ChequeLine stray = line("Z9", "1.00");
    stray.seq = 9;
    db::Table(*books_, "apchqd").insert(lineValues(stray));

    // The expected run cheques are built from the full read: seq, supplier, date, name, cheque
    // number, amount and distribution from each header, plus invoice and amount of each of its
    // lines.
    const std::vector<Cheque> whole = readCheques(*books_);
    std::vector<RunCheque> expected;
    std::vector<std::size_t> lineCounts;
    for (const Cheque& c : whole) {
        const ChequeHeader& h = c.header;
        expected.push_back({{h.seq, h.supplier, h.date, h.name, h.chequeNumber, h.amount, h.distribution}, {}});
        for (const ChequeLine& l : c.lines)
            expected.back().lines.push_back({l.invoice, l.amount});
        lineCounts.push_back(c.lines.size());
    }
    // The counts are 2, 2 and 2 from SetUp, 1 for the full cheque and 0 for the empty one; the
    // stray line appears under none. whole[3] is the full cheque.
    ASSERT_EQ(lineCounts, (std::vector<std::size_t>{2, 2, 2, 1, 0}));
    ASSERT_EQ(whole[3].header.distribution, full.header.distribution);
    EXPECT_EQ(readRunCheques(*books_), expected);
}

TEST_F(ChequeStoreTest, ANewChequeFollowsTheHighestAfterAMiddleDeletion)
{
    kitcore::ScriptedLockWait wait;
    // Deletes the middle cheque, and the callback removes its header row. Its two lines go too,
    // leaving 6−2 = 4.
    const std::int64_t id = headerId(2);
    deleteCheque(*books_, id, 2, wait, [&] { db::Table(*books_, "apchqh").remove(id); });
    EXPECT_FALSE(readCheque(*books_, 2));
    EXPECT_EQ(table("apchqd").size(), 4u) << "its lines went with it";
    EXPECT_EQ(save(cheque(0, {line("C1", "1.00")}), true), 4);
    EXPECT_EQ(readCheque(*books_, 4)->lines.at(0).seq, 4);
}

TEST_F(ChequeStoreTest, AFailedSaveKeepsTheOldLines)
{
    if (onServer())
        GTEST_SKIP() << "the failure is planted with the sqlite3 program";
    // A trigger planted with the sqlite3 program in the company's tamdesk.sqlite aborts any apchqd
    // insert whose invoice is BAD. The save of cheque 2 inserts OK and then BAD, so it throws, and
    // every cheque must read back as before, including cheque 2's A1 and A2.
    const auto before = readCheques(*books_);
    QProcess sqlite;
    sqlite.start("sqlite3", {QString::fromStdString((company() / "tamdesk.sqlite").string()),
                             "CREATE TRIGGER refuse_line BEFORE INSERT ON apchqd WHEN NEW.Apchqd_invoice = 'BAD'"
                             " BEGIN SELECT RAISE(ABORT, 'planted failure'); END;"});
    // Waits up to 30 seconds for sqlite3, and a nonzero exit reports its error output.
    ASSERT_TRUE(sqlite.waitForFinished(30000));
    ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    EXPECT_ANY_THROW(save(cheque(2, {line("OK", "1.00"), line("BAD", "2.00")}), false));
    EXPECT_EQ(readCheques(*books_), before);
}

// A refused save changes nothing in apchqd: the checks run before anything is written.
TEST_F(ChequeStoreTest, ARefusedSaveWritesNothing)
{
    const auto before = table("apchqd");
    // Slot 3 gets account 0 with 1.00. The first two lookups accept any string and any number, and
    // the third reads the books, so the refusal AccountMissing comes from the account and apchqd
    // must equal the snapshot taken before.
    ChequeEdit edit{*readCheque(*books_, 1), true};
    edit.cheque.header.distribution[3] = {0, money("1.00")};
    const SaveLookups lookups{[](const std::string&) { return true; }, [](std::int64_t) { return true; },
                              [this](const ChequeHeader& header) {
                                  return readChequeBooks(*books_, header.supplier, header.seq);
                              }};
    const auto refusal = prepareSave(edit, true, lookups, 10, {"Dollars", "Cents"});
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, ChequeMessage::AccountMissing);
    EXPECT_EQ(table("apchqd"), before);
}

} // namespace
} // namespace tamdesk::cheques::test
