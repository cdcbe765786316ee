// The year end on a company's tables: the closed year, the run that changes nothing (not at the
// year end, no retained earnings account, a fault half-way, another workstation in the way), and
// its messages in both languages.
#include "LedgerFixture.h"
#include "YearEnd.h"

#include "kit/core/LockWait.h"

#include "db/Database.h"
#include "db/Owner.h"

#include <stdexcept>

namespace tamdesk::gl::test {
namespace {

// Each test works on its own copy of a company set at period 12 of 12, with every flag set and a
// balanced year laid out.
class YearEndTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        // Ctrl_eom_pa is set too, so the year end can be seen to leave it alone.
        setControl({{"Ctrl_periods", 12},
                    {"Ctrl_gl_period", 12},
                    {"Ctrl_ar_period", 12},
                    {"Ctrl_ap_period", 12},
                    {"Ctrl_fa_period", 12},
                    {"Ctrl_eom_gl", true},
                    {"Ctrl_eom_ar", true},
                    {"Ctrl_eom_ap", true},
                    {"Ctrl_eom_fa", true},
                    {"Ctrl_eom_pa", true}});
        // A balanced year: openings, a sale, a purchase and a movement of retained earnings.
        setAccount(1010, {{"Glm_current14", money("1000.00")}, {"Glm_ly1", money("99.00")}, {"Glm_budget1", money("7.00")}});
        setAccount(3000, {{"Glm_current14", money("-1000.00")}});
        // A French expense type, checked to be closed like "Expense".
        setAccount(5010, {{"Glm_type", "Dépenses"}});
        // A blank type, which the year end turns into "A" with a zero opening.
        setAccount(2100, {{"Glm_type", ""}});
        // Period 1 holds a sale, period 2 a purchase and period 3 a movement into retained
        // earnings. That makes 1010's opening 1000+5000-3000+10 = 3010. The profit of -2000 plus
        // the -10 makes 3100's opening -2010.
        layOutLines(1, {{1010, money("5000.00")}, {4000, money("-5000.00")}});
        layOutLines(2, {{1010, money("-3000.00")}, {5010, money("3000.00")}});
        layOutLines(3, {{1010, money("10.00")}, {3100, money("-10.00")}});
    }

    // Each run opens its own Database on the company, as a separate user would.
    YearEndOutcome run(kitcore::LockWait& wait, std::int64_t retained = 3100)
    {
        db::Owner owner;
        db::Database company(owner, this->company());
        company.open();
        return runYearEnd(company, retained, wait);
    }
    YearEndOutcome run(std::int64_t retained = 3100)
    {
        // No answers are scripted; in the tests below such a wait asks once and then gives up.
        kitcore::ScriptedLockWait wait;
        return run(wait, retained);
    }

    static db::Money column(const RowValues& row, const std::string& field)
    {
        // A null cell reads as zero, so unset columns compare equal to cleared ones.
        return row.at(field).isNull() ? db::Money() : row.at(field).toMoney();
    }
};

TEST_F(YearEndTest, ClosesTheYearIntoLastYearOpeningBalancesAndRetainedEarnings)
{
    const auto before = table("glm");
    EXPECT_EQ(run(), YearEndOutcome::Closed);
    const auto after = table("glm");
    ASSERT_EQ(after.size(), before.size());

    db::Money openings;
    for (size_t i = 0; i < after.size(); ++i) {
        const std::int64_t number = after[i].at("Glm_account").toInt();
        SCOPED_TRACE(number);
        for (int period = 1; period <= 14; ++period) {
            const std::string n = std::to_string(period);
            // Last year's 14th column takes the old opening balance as well.
            EXPECT_EQ(column(after[i], "Glm_ly" + n), column(before[i], "Glm_current" + n));
            EXPECT_EQ(column(after[i], "Glm_budget" + n), column(before[i], "Glm_budget" + n));
            if (period < 14) {
                EXPECT_EQ(column(after[i], "Glm_current" + n), db::Money());
            }
        }
        openings += column(after[i], "Glm_current14");
    }
    // The books balanced, so the openings still sum to zero: 3010 - 1000 - 2010.
    EXPECT_EQ(openings, db::Money());

    struct Expected {
        std::int64_t account;
        const char* opening;
        const char* type;
    };
    const Expected expected[] = {
        {1010, "3010.00", "Asset"},   {3000, "-1000.00", "Capital"}, {3100, "-2010.00", "Capital"},
        {4000, "0", "Revenue"},       {5010, "0", "Dépenses"},       {2100, "0", "A"},
    };
    for (const Expected& e : expected) {
        const RowValues row = account(e.account);
        EXPECT_EQ(column(row, "Glm_current14"), money(e.opening)) << e.account;
        EXPECT_EQ(row.at("Glm_type").toText(), e.type) << e.account;
    }

    EXPECT_TRUE(table("gla").empty());
    const RowValues ctrl = table("ctrl").at(0);
    for (const char* period : {"Ctrl_gl_period", "Ctrl_ar_period", "Ctrl_ap_period", "Ctrl_fa_period"})
        EXPECT_EQ(ctrl.at(period).toInt(), 1) << period;
    for (const char* flag : {"Ctrl_eom_gl", "Ctrl_eom_ar", "Ctrl_eom_ap", "Ctrl_eom_fa"})
        EXPECT_FALSE(ctrl.at(flag).toBool()) << flag;
    EXPECT_TRUE(ctrl.at("Ctrl_eom_pa").toBool());

    // The year cannot be closed twice.
    const auto closed = books();
    // Period 1 now fails the check, and nothing is written.
    EXPECT_EQ(run(), YearEndOutcome::NotAtYearEnd);
    EXPECT_EQ(books(), closed);
}

// A ledger of 12 periods moved on to period 13 closes that period into the year as it closes the
// twelfth: its column goes to last year's and into the closing balances and the profit.
TEST_F(YearEndTest, AThirteenthPeriodOfATwelvePeriodYearIsClosedIntoTheYear)
{
    // Payables and receivables stay set from SetUp.
    setControl({{"Ctrl_gl_period", 13}});
    layOutLines(13, {{1010, money("40.00")}, {4000, money("-40.00")}});

    EXPECT_EQ(run(), YearEndOutcome::Closed);
    const struct {
        std::int64_t account;
        const char* opening;
        const char* lastYear13;
    } expected[] = {{1010, "3050.00", "40.00"}, {4000, "0", "-40.00"}, {3100, "-2050.00", "0"}};
    for (const auto& e : expected) {
        const RowValues row = account(e.account);
        EXPECT_EQ(column(row, "Glm_current14"), money(e.opening)) << e.account;
        EXPECT_EQ(column(row, "Glm_current13"), db::Money()) << e.account;
        EXPECT_EQ(column(row, "Glm_ly13"), money(e.lastYear13)) << e.account;
    }
    EXPECT_EQ(table("ctrl").at(0).at("Ctrl_gl_period").toInt(), 1);
}

TEST_F(YearEndTest, ARunThatCannotCloseChangesNothing)
{
    struct Case {
        const char* name;
        RowValues control;
        std::int64_t retained;
        YearEndOutcome expected;
    };
    // The control changes accumulate: the fourth case moves back to period 12 and also clears
    // payables.
    const Case cases[] = {
        {"no retained earnings account", {}, 0, YearEndOutcome::NoRetainedEarnings},
        {"retained earnings account not in the chart", {}, 9999, YearEndOutcome::NoRetainedEarnings},
        {"ledger before its last period", {{"Ctrl_gl_period", 11}}, 3100, YearEndOutcome::NotAtYearEnd},
        {"payables year end not done", {{"Ctrl_gl_period", 12}, {"Ctrl_eom_ap", false}}, 3100,
         YearEndOutcome::NotAtYearEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.control.empty())
            setControl(c.control);
        const auto before = books();
        EXPECT_EQ(run(c.retained), c.expected);
        EXPECT_EQ(books(), before);
    }
}

TEST_F(YearEndTest, AFaultAtTheThirdAccountLeavesTheDatabaseExactlyAsBefore)
{
    const auto before = books();
    // Throws from inside the transaction after the third row has been written. runYearEnd does not
    // catch runtime_error.
    setAfterAccountHook([](int written) {
        if (written == 3)
            throw std::runtime_error("disk full");
    });
    EXPECT_THROW(run(), std::runtime_error);
    // Cleared before the next run, which would otherwise fail again at its third account.
    setAfterAccountHook({});
    EXPECT_EQ(books(), before);
    // Nothing was half done: the year end can run again and closes the year once.
    EXPECT_EQ(run(), YearEndOutcome::Closed);
    // -2010 is the same opening as one clean close gives.
    EXPECT_EQ(column(account(3100), "Glm_current14"), money("-2010.00"));
}

TEST_F(YearEndTest, AnAccountHeldInEditElsewhereAndAnAbandonedWaitChangeNothing)
{
    LedgerPeer otherWorkstation({"edit", QString::fromStdString(company().string()), "glm", "1010"});
    ASSERT_TRUE(otherWorkstation.ready());
    const auto before = books();
    // Two questions are asked: the scripted "keep waiting", then the one the wait abandons.
    kitcore::ScriptedLockWait wait({true}); // keeps waiting once, then gives up
    EXPECT_EQ(run(wait), YearEndOutcome::OtherWorkstation);
    EXPECT_EQ(wait.questionsAsked(), 2);
    EXPECT_EQ(books(), before);
}

TEST_F(YearEndTest, JournalEntriesOpenElsewhereAreWaitedForLikeALockedRecord)
{
    // Another process holds both journal tables, so ExclusiveUses cannot take them.
    LedgerPeer entryModule({"hold", QString::fromStdString(company().string()), "jglh", "jgld"});
    ASSERT_TRUE(entryModule.ready());
    const auto before = books();
    kitcore::ScriptedLockWait wait;
    EXPECT_EQ(run(wait), YearEndOutcome::OtherWorkstation);
    // One question is asked, because the journal tables are waited for as a locked record.
    EXPECT_EQ(wait.questionsAsked(), 1);
    EXPECT_EQ(books(), before);
}

TEST(YearEndMessagesTest, InBothLanguages)
{
    struct Case {
        YearEndOutcome outcome;
        const char* en;
        const char* fr;
    };
    const Case cases[] = {
        {YearEndOutcome::NotAtYearEnd,
         "The system has not reached the end of year. Verify if the end of month and end of year procedures have "
         "been executed.",
         "Vous n'êtes pas à la fin d'année.  Veuillez vérifier si les procédures de fin de mois et de fin d'année "
         "ont bien été exécutées dans les autres modules."},
        {YearEndOutcome::NoRetainedEarnings,
         "The Company record does not contain a valid Retained Earnings Account number.  Click on Ok and the program "
         "will exit.",
         "The Company record does not contain a valid Retained Earnings Account number.  Click on Ok and the program "
         "will exit."},
        {YearEndOutcome::OtherWorkstation, "Another workstation is working in the company.  The end of year has changed nothing.",
         "Un autre poste travaille dans la compagnie.  La fin d'année n'a rien changé."},
    };
    for (const Case& c : cases) {
        // Language 10 gives the English text and 21062 the French.
        EXPECT_EQ(yearEndMessage(c.outcome).in(10), QString::fromUtf8(c.en));
        EXPECT_EQ(yearEndMessage(c.outcome).in(21062), QString::fromUtf8(c.fr));
    }
}

} // namespace
} // namespace tamdesk::gl::test
