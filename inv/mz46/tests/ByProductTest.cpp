// The list by product read back from its PDF, on both storages: a group per line and item code in
// binary text order, lines without a line code left out, orders printing nothing shipped and a
// discount on what they shipped, the ranges as typed, and the sums against the stored rows.
#include "ByProduct.h"

#include "DocumentCompany.h"
#include "ReportText.h"

#include "l10n/LanguageManager.h"

#include "report/Run.h"

#include <QDir>
#include <QRegularExpression>

namespace tamdesk::inv::test {
namespace {

using db::Date;
using exporting::test::PrintedReport;
using exporting::test::printedText;

class ByProductTest : public DocumentCompanyTest {
protected:
    void SetUp() override
    {
        DocumentCompanyTest::SetUp();
        if (IsSkipped())
            return;
        addDocument("1", "9", "C1", Date(2026, 3, 2), {},
                    {{"AB ", "X1", "Blue widget", 2, 2, 10.0, 0, "20.00", "1.00", "1.50"},
                     {"", "", "Thank you for your order", 0, 0, 0, 0, "0.00", "0.00", "0.00"},
                     {"   ", "", "Shipped by truck", 0, 0, 0, 0, "0.00", "0.00", "0.00"},
                     {"AB ", "AZ100", "Azure pump", 1, 1, 1234.6, 5, "1172.87", "58.64", "117.29"}});
        addDocument("1", "10", "C10", Date(2026, 3, 3), {},
                    {{"AC ", "X1", "Green widget", 3, 1, 3.333, 12.5, "2.92", "0.15", "0.29"}});
        addDocument("1", "95", "C2", Date(2026, 3, 4), {},
                    {{"AB ", "B1", "Brass bolt", 4, 4, 0.25, 0, "1.00", "0.05", "0.08"},
                     {"AB ", "X1", "Blue widget", 1, 1, 10.0, 0, "10.00", "0.50", "0.75"},
                     // Not in the product file; in binary order small letters come after capitals.
                     {"AB ", "a1", "Small anchor", 1, 1, 2.0, 0, "2.00", "0.10", "0.15"}});
        addDocument("2", "9", "C1", Date(2026, 3, 6), {},
                    {{"AB ", "X1", "Blue widget", 5, 2, 10.0, 10, "18.00", "0.90", "1.35"}});
    }

    int snapshots_ = 0;

    PrintedReport print(const ByProductSelection& selection)
    {
        auto document = buildByProduct(company, selection, {"Product Company", "ADMIN"});
        // With TAMDESK_SNAPSHOT_DIR set, the report is also kept there as a PDF to look at.
        if (const QString snapshots = qEnvironmentVariable("TAMDESK_SNAPSHOT_DIR"); !snapshots.isEmpty()) {
            const auto& test = *::testing::UnitTest::GetInstance()->current_test_info();
            report::runToPdf(document->report, QDir(snapshots).filePath(QStringLiteral("%1-%2.pdf").arg(test.name()).arg(++snapshots_)));
        }
        return printedText(document->report);
    }

    // The products' footers, in the order printed: "line item ordered shipped discount".
    static QStringList productTotals(const PrintedReport& printed)
    {
        QStringList totals;
        for (const QString& line : printed.lines())
            if (line.startsWith(QStringLiteral("Product total :")))
                totals << line.mid(16);
        return totals;
    }

    // The sums of the quantities ordered and of the discounts on what shipped over the lines of a
    // type that have a line code, as the stored rows give them.
    QString storedGrandTotal(const std::string& type)
    {
        const std::string line = stored("SELECT SUM(Fadet_qty_order) || '|' || SUM(Fadet_discount * 0.01 * Fadet_qty_ship * Fadet_price)"
                                        " FROM fadet WHERE Fadet_doc = '" + type + "' AND RTRIM(Fadet_line_code) <> ''").at(0);
        const QString text = QString::fromStdString(line);
        return QStringLiteral("%1 %2").arg(text.section('|', 0, 0).toDouble(), 0, 'f', 4)
            .arg(money(qint64(std::llround(text.section('|', 1).toDouble() * 10000))));
    }
};

TEST_F(ByProductTest, AGroupPerLineAndItemCodeAndNoLineWithoutALineCode)
{
    const PrintedReport printed = print(ByProductSelection{});
    // "AB " and "AC " both carry the item "X1": two products, two groups.
    EXPECT_EQ(productTotals(printed), (QStringList{"AB AZ100 1.0000 1.0000 $61.73", "AB B1 4.0000 4.0000 $0.00",
                                                   "AB X1 3.0000 3.0000 $0.00", "AB a1 1.0000 1.0000 $0.00",
                                                   "AC X1 3.0000 1.0000 $0.42"}))
        << printed.text().toStdString();
    EXPECT_FALSE(printed.text().contains("Thank you"));
    EXPECT_FALSE(printed.text().contains("Shipped by truck"));
    EXPECT_TRUE(printed.hasLine("AB AZ100 Azure pump"));
    EXPECT_TRUE(printed.hasLine("C10 Bravo Inc 10"));
    EXPECT_TRUE(printed.hasLine("GRAND TOTAL : " + storedGrandTotal("1")));
    EXPECT_TRUE(printed.hasLine("Sort by Invoice"));
}

TEST_F(ByProductTest, OrdersPrintNothingShippedAndTheDiscountOnWhatShipped)
{
    ByProductSelection selection;
    selection.type = "2";
    const PrintedReport printed = print(selection);
    EXPECT_TRUE(printed.hasLine("C1 Alpha Ltd 9")) << printed.text().toStdString();
    static const QRegularExpression row(QStringLiteral("^C1 Alpha Ltd 9 \\S+ 5\\.000 0\\.000 10\\.000 2\\.00 \\$0\\.00$"));
    EXPECT_TRUE(printed.lines().indexOf(row) >= 0) << printed.text().toStdString();
    EXPECT_EQ(productTotals(printed), QStringList{"AB X1 5.0000 0.0000 $2.00"});
    EXPECT_TRUE(printed.hasLine("GRAND TOTAL : " + storedGrandTotal("2")));
    EXPECT_TRUE(printed.hasLine("Sort by Order"));
    selection.type = "3";
    EXPECT_EQ(print(selection).pages, 0);
}

TEST_F(ByProductTest, RangesCompareTheTextsAsTyped)
{
    struct Case {
        const char* fromClient;
        const char* toClient;
        const char* fromLine;
        const char* toLine;
        const char* fromItem;
        const char* toItem;
        const char* fromNumber;
        const char* toNumber;
        QStringList products;
    };
    const Case cases[] = {
        {"", "", "", "", "A", "B", "", "", {"AB AZ100 1.0000 1.0000 $61.73"}}, // "AZ100" lies before "B"; "B1" and "a1" after
        {"", "", "AC ", "AC ", "", "", "", "", {"AC X1 3.0000 1.0000 $0.42"}},
        {"", "", "AC", "AC", "", "", "", "", {}},  // "AC " lies after "AC": the blank counts
        {"", "", "", "", "", "", "9", "", {"AB AZ100 1.0000 1.0000 $61.73", "AB B1 4.0000 4.0000 $0.00",
                                          "AB X1 3.0000 3.0000 $0.00", "AB a1 1.0000 1.0000 $0.00"}}, // "10" lies before "9"
        {"C10", "C10", "", "", "", "", "", "", {"AC X1 3.0000 1.0000 $0.42"}},
        {"", "C1", "", "", "", "", "", "", {"AB AZ100 1.0000 1.0000 $61.73", "AB X1 2.0000 2.0000 $0.00"}},
    };
    for (const Case& c : cases) {
        ByProductSelection selection;
        selection.fromClient = c.fromClient;
        selection.toClient = c.toClient;
        selection.fromLineCode = c.fromLine;
        selection.toLineCode = c.toLine;
        selection.fromItemCode = c.fromItem;
        selection.toItemCode = c.toItem;
        selection.fromNumber = c.fromNumber;
        selection.toNumber = c.toNumber;
        const PrintedReport printed = print(selection);
        EXPECT_EQ(productTotals(printed), c.products)
            << '"' << c.fromClient << "\" \"" << c.toClient << "\" \"" << c.fromLine << "\" \"" << c.toLine << "\" \""
            << c.fromItem << "\" \"" << c.toItem << "\" \"" << c.fromNumber << "\" \"" << c.toNumber << '"';
    }
}

TEST_F(ByProductTest, FrenchCaptions)
{
    l10n::LanguageManager::instance().setCurrent(l10n::French);
    ByProductSelection selection;
    selection.type = "2";
    const PrintedReport printed = print(selection);
    selection.type = "1";
    const PrintedReport invoices = print(selection);
    l10n::LanguageManager::instance().setCurrent(l10n::English);
    EXPECT_TRUE(printed.hasLine("Liste des commandes/factures/soumissions")) << printed.text().toStdString();
    EXPECT_TRUE(printed.hasLine("Par Commande"));
    EXPECT_TRUE(printed.hasLine("# client Nom"));
    EXPECT_TRUE(printed.hasLine("Total produit : AB X1 5.0000 0.0000 $2.00"));
    EXPECT_TRUE(printed.hasLine("GRAND TOTAL : 5.0000 $2.00"));
    // Each heading's words stay whole, whichever type heads the numbers.
    EXPECT_TRUE(printed.hasLine("Numéro de Description Commande Date Qté Qté Prix vente Total Total")) << printed.text().toStdString();
    EXPECT_TRUE(invoices.hasLine("Numéro de Description Facture Date Qté Qté Prix vente Total Total")) << invoices.text().toStdString();
    EXPECT_TRUE(invoices.hasLine("produit commandée expediée Escompte"));
}

} // namespace
} // namespace tamdesk::inv::test
