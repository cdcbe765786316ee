// The work a sale's posting does does not grow with the subledger rows already there: a company
// with a hundred times more client rows posts a sale in about the same work. Counted in the
// engine's statement steps on SQLite, never timed.
#include "subledger/SalePosting.h"

#include "LedgerFixture.h"

#include "kit/core/LockWait.h"

#include "db/Database.h"
#include "db/EngineWork.h"
#include "db/Owner.h"
#include "db/Table.h"
#include "db/Transaction.h"
#include "l10n/Language.h"

namespace tamdesk::subledger::test {
namespace {

using gl::test::money;

class SaleWorkTest : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        breaksBooksOnPurpose("lays out rows of earlier sales by the thousand, with no balances, to count a sale's "
                             "work among them");
        insertRow(company(), "cli", {{"Cli_code", "ABC"}, {"Cli_name", "Acme Ltd"}});
    }

    // Adds client rows of earlier sales up to `count`, numbered as the table numbers them.
    void fillRows(std::int64_t count)
    {
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        db::Transaction transaction(books);
        db::Table car(books, "car");
        for (; rows_ < count; ++rows_)
            car.insert({"OLD" + std::to_string(rows_ % 50), "P" + std::to_string(rows_), "", db::Date(2024, 6, 1), "1",
                        rows_ + 1, db::Date(2024, 7, 1), money("10.00"), "", "", db::Money(), db::Money()});
        transaction.commit();
    }

    std::int64_t stepsToPostSale(const std::string& invoice)
    {
        db::Owner owner;
        db::Database books(owner, company());
        books.open();
        SaleEntry sale;
        sale.code = "ABC";
        sale.invoice = invoice;
        sale.date = {2025, 1, 20};
        sale.dueDate = {2025, 2, 19};
        sale.rows = {{1200, "Accounts receivable", money("115.00"), {}}, {4000, "Sales", {}, money("115.00")}};
        kitcore::ScriptedLockWait wait;
        const std::int64_t before = db::sqliteStepsRun();
        postSale(books, sale, l10n::English, wait);
        return db::sqliteStepsRun() - before;
    }

private:
    std::int64_t rows_ = 0;
};

TEST_F(SaleWorkTest, ASaleAmongAHundredTimesMoreRowsTakesAboutTheSameWork)
{
    fillRows(200);
    const std::int64_t few = stepsToPostSale("100");
    fillRows(20'000);
    const std::int64_t many = stepsToPostSale("101");
    EXPECT_LT(many, 2 * few) << few << " steps beside 200 rows, " << many << " beside 20,000";
}

} // namespace
} // namespace tamdesk::subledger::test
