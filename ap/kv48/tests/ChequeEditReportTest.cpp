// The cheque edit report of a list built on company 1, read back from its PDF by pdftotext: each
// cheque with its lines and their totals, the total and count of the cheques, both languages, and
// nothing at all for an empty list.
#include "ChequeEditReport.h"

#include "LedgerFixture.h"
#include "ReportText.h"

#include "cheques/ChequeList.h"
#include "cheques/ChequeTables.h"

#include "kit/core/LockWait.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "l10n/LanguageManager.h"
#include "report/Run.h"

#include <QDir>

namespace tamdesk::ap::test {
namespace {

using exporting::test::PrintedReport;
using exporting::test::printedText;
using gl::test::money;

// The fixture has two suppliers: NORTH with an address and a payment discount, and WEST with only
// a name. It also has three open invoices dated 1 March and due 20 March. SetUp stops after the
// base setup when the test is skipped.
class ChequeEditReportTest : public gl::test::LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        if (IsSkipped())
            return;
        // With Sup_pmt_discount 2.0 on NORTH, the first test expects discounts of 2.00 on 100.00
        // and 25.01 on 1,250.50.
        insertRow(company(), "sup", {{"Sup_code", "NORTH"}, {"Sup_name", "North Supply"}, {"Sup_adr1", "1 Mill Road"},
                                     {"Sup_city", "Ottawa"}, {"Sup_pmt_discount", 2.0}});
        insertRow(company(), "sup", {{"Sup_code", "WEST"}, {"Sup_name", "West Tools"}});
        row("NORTH", "A1", "100.00", 1);
        row("NORTH", "A2", "1250.50", 2);
        row("WEST", "W7", "40.00", 3);
        owner_ = std::make_unique<db::Owner>();
        books_ = std::make_unique<db::Database>(*owner_, company());
        books_->open();
        cheques::createChequeTablesIfMissing(*books_);
    }
    void TearDown() override
    {
        // The database is released before the owner it was opened with. The language is set back
        // to English so that the French test does not leak into other tests.
        books_.reset();
        owner_.reset();
        l10n::LanguageManager::instance().setCurrent(l10n::English);
        LedgerFixture::TearDown();
    }

    void row(const char* code, const char* invoice, const char* amount, int n)
    {
        // n becomes Cap_ref, so every invoice row carries a different reference.
        layOutOpenRow("cap",
                      {{"Cap_supplier", code}, {"Cap_invoice", invoice}, {"Cap_ref", std::to_string(n)},
                       {"Cap_date", db::Date(2026, 3, 1)}, {"Cap_type", "1"}, {"Cap_du_date", db::Date(2026, 3, 20)},
                       {"Cap_amount", money(amount)}});
    }

    void buildList()
    {
        kitcore::ScriptedLockWait wait;
        // The cheque date is 10 March and the due limit is 31 March, with an empty supplier range.
        // All three invoices fall due on 20 March, inside the limit.
        cheques::buildChequeList(*books_, {db::Date(2026, 3, 10), db::Date(2026, 3, 31), "", "", 10}, wait);
    }

    PrintedReport print(bool neutral = false)
    {
        // A PDF copy is written only when TAMDESK_SNAPSHOT_DIR is set, numbered by printed_ so
        // that several prints in one test do not overwrite each other.
        auto document = buildChequeEditReport(*books_, {"31/03/2026", neutral}, {"Company One", "ADMIN"});
        if (const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR"); !snapshots.isEmpty())
            report::runToPdf(document->report, QDir(snapshots).filePath(QStringLiteral("kv48_%1.pdf").arg(++printed_)));
        return printedText(document->report);
    }

    static void expectLines(const PrintedReport& printed, const std::vector<QString>& lines)
    {
        for (const QString& line : lines)
            EXPECT_TRUE(printed.hasLine(line)) << line.toStdString() << "\n" << printed.text().toStdString();
    }

    std::unique_ptr<db::Owner> owner_;
    std::unique_ptr<db::Database> books_;
    int printed_ = 0;
};

// Two cheques are expected, one for NORTH and one for WEST. The summary total is NORTH's cheque of
// 1,323.49 plus WEST's 40.00, which is 1,363.49.
TEST_F(ChequeEditReportTest, ListsEachChequeWithItsInvoicesAndTheTotals)
{
    buildList();
    const PrintedReport printed = print();
    EXPECT_EQ(printed.pages, 1);
    // NORTH: 100.00 less 2.00 and 1,250.50 less 25.01; WEST: 40.00.
    expectLines(printed, {"Company One", "Cheque edit report", "ADMIN", "Trasactions due up to this date: 31/03/2026",
                          "Invoice Date of invoice Due date Amount Discount Payment",
                          "A1 01/03/2026 20/03/2026 100.00 2.00 98.00",
                          "A2 01/03/2026 20/03/2026 1,250.50 25.01 1,225.49",
                          "$1,350.50 $27.01 $1,323.49",
                          "One Thousand Three Hundred and Twenty Three Dollars and 49 Cents",
                          "North Supply", "1 Mill Road", "Ottawa",
                          "W7 01/03/2026 20/03/2026 40.00 0.00 40.00",
                          "Total amount for cheques: $1,363.49", "Number of cheques issued: 2"});
}

TEST_F(ChequeEditReportTest, SpeaksFrenchAndTheInternationalWording)
{
    // The list is built once, then printed twice: first in French, then in English with the
    // neutral wording.
    buildList();
    l10n::LanguageManager::instance().setCurrent(l10n::French);
    expectLines(print(), {"Liste des chèques à émettre", "Transactions dues jusqu'à cette date: 31/03/2026",
                          "Facture Date de facture Date du Montant Escompte Paiement", "Montant total des chèques",
                          "Nombre de chèque émis 2"});
    l10n::LanguageManager::instance().setCurrent(l10n::English);
    expectLines(print(true), {"Check edit report"});
}

TEST_F(ChequeEditReportTest, AnEmptyListPrintsNothing)
{
    // No list is built, so the cheque tables are empty and no page is printed.
    EXPECT_EQ(print().pages, 0);
}

} // namespace
} // namespace tamdesk::ap::test
