// The posting generator's sales: clients and suppliers added, sales, purchases and memos posted
// through the subledger posting, receipts and disbursements paying some of them, and a second run
// that goes on with new invoices. What was stored
// is read by the sqlite3 command.
#include "DataRoot.h"
#include "SqliteCommand.h"
#include "TempDir.h"

#include "db/Database.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace tamdesk::bench::test {
namespace {

class GeneratePostings : public ::testing::Test {
protected:
    void SetUp() override { tamdesk::test::createDataRoot(root, {"--company", "1", "--name", "Sales"}); }

    // Runs the generator on company 1 with `arguments` after the entry count 0; its output.
    std::string generate(const QStringList& arguments)
    {
        QProcess generator;
        generator.start(QStringLiteral(GENERATOR),
                        QStringList{QString::fromStdString(root.string()), "1", "0"} + arguments);
        EXPECT_TRUE(generator.waitForFinished(240000));
        EXPECT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
        return generator.readAllStandardOutput().toStdString();
    }

    std::string stored(const std::string& sql) const
    {
        return tamdesk::test::sqliteText(root.parent_path() / "data1" / db::Database::FileName, sql);
    }

    tamdesk::test::TempDir temp;
    std::filesystem::path root = temp / "data";
};

// The number that `output` gives before `what`.
long long countBefore(const std::string& output, const std::string& what)
{
    const auto at = output.find(what);
    if (at == std::string::npos)
        return -1;
    const auto start = output.find_last_of(' ', at - 2);
    return std::stoll(output.substr(start + 1, at - start - 1));
}

TEST_F(GeneratePostings, SalesPurchasesMemosAndPaymentsAgreeWithTheFiguresAndASecondRunGoesOn)
{
    const std::string first = generate({"--clients", "30", "--suppliers", "10", "--sales", "1200"});
    EXPECT_NE(first.find("30 clients, 10 suppliers, 1200 sales, purchases and memos posted, "), std::string::npos);
    const std::string second = generate({"--sales", "300"});
    EXPECT_NE(second.find("30 clients, 10 suppliers, 300 sales"), std::string::npos);
    const long long payments = countBefore(first, " receipts and disbursements") + countBefore(second, " receipts and disbursements");
    EXPECT_GT(payments, 300); // about one in two of the sales and purchases

    EXPECT_EQ(stored("SELECT (SELECT count(*) FROM car) + (SELECT count(*) FROM cap)"), std::to_string(1500 + payments));
    EXPECT_EQ(stored("SELECT (SELECT count(*) FROM car WHERE Car_type = '2') + (SELECT count(*) FROM cap WHERE Cap_type = '2')"),
              std::to_string(payments));
    EXPECT_EQ(stored("SELECT count(*) FROM concil"), std::to_string(payments));
    EXPECT_EQ(stored("SELECT sum(Concil_montant) = (SELECT sum(Gla_amount) FROM gla WHERE Gla_accnt = 1010) FROM concil"), "1");
    EXPECT_EQ(stored("SELECT count(*) FROM car WHERE Car_ref = 'adj'"), "0");
    // Sales and purchases, payments, and memos of each kind.
    EXPECT_EQ(stored("SELECT group_concat(Car_type, '') FROM (SELECT DISTINCT Car_type FROM car ORDER BY 1)"), "12345");
    EXPECT_EQ(stored("SELECT group_concat(Cap_type, '') FROM (SELECT DISTINCT Cap_type FROM cap ORDER BY 1)"), "12345");
    EXPECT_EQ(stored("SELECT count(*) FROM cli WHERE coalesce(Cli_current_bal, 0) != "
                     "(SELECT coalesce(sum(Car_amount), 0) FROM car WHERE Car_client = Cli_code)"),
              "0");
    EXPECT_EQ(stored("SELECT count(*) FROM sup WHERE coalesce(Sup_current_bal, 0) != "
                     "(SELECT coalesce(sum(Cap_amount), 0) FROM cap WHERE Cap_supplier = Sup_code)"),
              "0");
    EXPECT_EQ(stored("SELECT coalesce(sum(Gla_amount), 0) FROM gla"), "0");
}

TEST_F(GeneratePostings, InvoiceLinesMakeWholeInvoicesWhoseSumsAgreeWithTheirLines)
{
    const std::string first = generate({"--clients", "7", "--invoice-lines", "1000"});
    // The line "<invoices> invoices of 1000 lines written".
    const auto said = first.find(" invoices of 1000 lines written");
    ASSERT_NE(said, std::string::npos) << first;
    const auto lineStart = first.rfind('\n', said);
    const long long invoices = std::stoll(first.substr(lineStart + 1, said - lineStart - 1));
    EXPECT_GT(invoices, 100);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM fahdr WHERE Fahdr_doc = '1'"), std::to_string(invoices));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM fadet"), "1000");
    EXPECT_EQ(stored("SELECT COUNT(DISTINCT Fahdr_client) FROM fahdr"), "7");
    // Each header's sums are its lines' sums, its grand total their sum and its payments the grand total.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM fahdr WHERE Fahdr_total <> (SELECT SUM(Fadet_total) FROM fadet"
                     " WHERE Fadet_doc = Fahdr_doc AND Fadet_invoice = Fahdr_invoice)"
                     " OR Fahdr_tax1 <> (SELECT SUM(Fadet_tax1) FROM fadet WHERE Fadet_doc = Fahdr_doc AND Fadet_invoice = Fahdr_invoice)"
                     " OR Fahdr_g_total <> Fahdr_total + Fahdr_tax1 + Fahdr_tax2 OR Fahdr_pmt1 + Fahdr_pmt3 <> Fahdr_g_total"),
              "0");
    // A second run numbers its invoices after the first run's.
    generate({"--invoice-lines", "10"});
    EXPECT_EQ(stored("SELECT COUNT(*) FROM fadet"), "1010");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM fadet WHERE NOT EXISTS (SELECT 1 FROM fahdr"
                     " WHERE Fahdr_doc = Fadet_doc AND Fahdr_invoice = Fadet_invoice)"),
              "0");
}

} // namespace
} // namespace tamdesk::bench::test
