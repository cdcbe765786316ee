// The list of suppliers read back from its PDF on the list company, in folders and on the server:
// the detailed block with the postal code before the country, the summary line, the ranges.
#include "ListCompany.h"
#include "ReportText.h"
#include "SupplierList.h"

#include "l10n/LanguageManager.h"

namespace tamdesk::ap::test {
namespace {

using exporting::test::PrintedReport;
using exporting::test::printedText;

// Prints the list on the list company and checks the lines read back from the PDF.
class SupplierListTest : public arap::test::ListCompanyTest {
protected:
    void TearDown() override
    {
        // The language manager is a single shared instance, so switching back to English here
        // keeps the French test from changing the headings that later tests expect.
        l10n::LanguageManager::instance().setCurrent(l10n::English);
        ListCompanyTest::TearDown();
    }

    PrintedReport print(const SupplierListSelection& selection)
    {
        // The heading's company name and user appear in the printed text, which is why the tests
        // expect "List Company" and "ADMIN".
        auto document = buildSupplierList(company, selection, {"List Company", "ADMIN"});
        return printedText(document->report);
    }

    static void expectLines(const PrintedReport& printed, const std::vector<QString>& lines)
    {
        // On failure, the whole printed text is shown with the missing line, to make the layout
        // easier to inspect.
        for (const QString& line : lines)
            EXPECT_TRUE(printed.hasLine(line)) << line.toStdString() << "\n" << printed.text().toStdString();
    }

    // Collects the supplier codes in print order by taking the first word of each line that starts
    // with "F00". This works because only supplier lines begin with a code; address and heading
    // lines do not.
    static QStringList printedCodes(const PrintedReport& printed)
    {
        QStringList codes;
        for (const QString& line : printed.lines())
            if (line.startsWith(QLatin1String("F00")))
                codes << line.section(QLatin1Char(' '), 0, 0);
        return codes;
    }
};

TEST_F(SupplierListTest, TheDetailedBlockPutsThePostalCodeBeforeTheCountry)
{
    // An empty "from" bound and "F001" as the upper bound limit the detailed list to the first
    // supplier.
    const PrintedReport printed = print({"", "F001", "", true});
    EXPECT_EQ(printed.pages, 1);
    expectLines(printed, {"List Company", "List of suppliers", "ADMIN",
                          "Supplier Name/Address Telephone Contact Purchase Credit Pmt Purch Current bal",
                          "Payment Disc. disc. Purch. YTD", "Creation Purch. MTD",
                          "F001 Northern Paper 613-555-0199 Marie Roy 05/02/2026 10,000 2.00 5.00 $1,234.50",
                          "1 Mill Road 28/02/2026 $20,000.00", "Unit 2 01/06/2024 $3,000.00", "Ottawa", "Ontario",
                          "K1A 0B1", "Canada"});
    const QStringList lines = printed.lines();
    // The country must be on the line right after the postal code, so its index is exactly one
    // greater.
    EXPECT_EQ(lines.indexOf("K1A 0B1") + 1, lines.indexOf("Canada")) << printed.text().toStdString();
}

TEST_F(SupplierListTest, TheSummaryShowsTheCreationDateUnderItsHeading)
{
    const PrintedReport printed = print({"", "", "", false});
    expectLines(printed, {"Supplier Name/Address Telephone Contact Creation Credit Pmt. Current bal", "Disc.",
                          "F001 Northern Paper 613-555-0199 Marie Roy 01/06/2024 10,000 2.00 $1,234.50",
                          "F002 Southern Ink", "F003 Eastern Tools"});
    // F001's last purchase date is 05/02/2026 and its creation date is 01/06/2024, so the summary
    // must show only the second.
    EXPECT_FALSE(printed.text().contains("05/02/2026")); // the last purchase is not that column's date
    // The summary carries no address lines, so the city must not appear.
    EXPECT_FALSE(printed.text().contains("Ottawa"));
}

TEST_F(SupplierListTest, FrenchHeadings)
{
    l10n::LanguageManager::instance().setCurrent(l10n::French);
    expectLines(print({"", "F001", "", true}),
                {"Liste des fournisseurs", "Fournisseur Nom/Adresse Téléphone Contact Achats Crédit Pmt Achats Solde courant",
                 "Paiements Esc. Esc. Achats cumul.", "Création Achats mois"});
    expectLines(print({"", "F001", "", false}),
                {"Fournisseur Nom/Adresse Téléphone Contact Création Crédit Pmt. Solde courante", "Esc."});
}

TEST_F(SupplierListTest, RangeAndTerritoryChooseTheSuppliers)
{
    // Each case names itself, and that name is shown when the case fails.
    const struct {
        const char* what;
        SupplierListSelection selection;
        QStringList codes;
    } cases[] = {
        {"every supplier", {"", "", "", false}, {"F001", "F002", "F003"}},
        {"from F002, To empty", {"F002", "", "", false}, {"F002", "F003"}},
        {"territory S", {"", "", "S", true}, {"F002"}},
        {"a letter never takes the empty territory", {"", "", "N??", false}, {"F001"}},
        {"inverted bounds", {"F003", "F001", "", true}, {}},
    };
    // Because printedCodes keeps the print order, each comparison checks both which suppliers are
    // chosen and that they come in code order.
    for (const auto& c : cases) {
        const PrintedReport printed = print(c.selection);
        EXPECT_EQ(printedCodes(printed), c.codes) << c.what;
        if (c.codes.isEmpty()) {
            // A selection that chooses nothing yields zero pages.
            EXPECT_EQ(printed.pages, 0) << c.what; // nothing printed, not even a heading
        }
    }
}

} // namespace
} // namespace tamdesk::ap::test
