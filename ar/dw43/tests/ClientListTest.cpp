// The list of clients read back from its PDF on the list company, in folders and on the server:
// the detailed block, the summary line, the neutral tax headings in French, the orders and ranges.
#include "ClientList.h"
#include "ListCompany.h"
#include "ReportText.h"

#include "l10n/LanguageManager.h"

namespace tamdesk::ar::test {
namespace {

using exporting::test::PrintedReport;
using exporting::test::printedText;

// Fixture over the list company; each test prints through buildClientList and reads the report
// back as text lines.
class ClientListTest : public arap::test::ListCompanyTest {
protected:
    void TearDown() override
    {
        // One test switches the language to French; restoring English before the base teardown
        // keeps it from reaching the next test.
        l10n::LanguageManager::instance().setCurrent(l10n::English);
        ListCompanyTest::TearDown();
    }

    PrintedReport print(const ClientListSelection& selection, TaxHeadings taxes = TaxHeadings::Canadian)
    {
        // The heading supplies the company name and the user that the detailed test finds on the
        // page.
        auto document = buildClientList(company, selection, {"List Company", "ADMIN"}, taxes);
        return printedText(document->report);
    }

    static void expectLines(const PrintedReport& printed, const std::vector<QString>& lines)
    {
        // Each expected line must appear whole somewhere in the printed text; a failure shows the
        // whole text.
        for (const QString& line : lines)
            EXPECT_TRUE(printed.hasLine(line)) << line.toStdString() << "\n" << printed.text().toStdString();
    }

    // The client codes in the order they print.
    static QStringList printedCodes(const PrintedReport& printed)
    {
        QStringList codes;
        // Only lines starting "C00" are client lines; their first word is the code, so heading and
        // address lines are skipped.
        for (const QString& line : printed.lines())
            if (line.startsWith(QLatin1String("C00")))
                codes << line.section(QLatin1Char(' '), 0, 0);
        return codes;
    }
};

TEST_F(ClientListTest, TheDetailedBlockStacksTheAddressUnderTheName)
{
    ClientListSelection selection;
    // fromClient stays empty, so the range is open below and only C001 prints.
    selection.toClient = "C001";
    const PrintedReport printed = print(selection);
    EXPECT_EQ(printed.pages, 1);
    expectLines(printed, {"List Company", "List of Clients", "ADMIN",
                          "Client Name/Address Telephone Ship via Provincial Ter Salesman Lst sale Credit Dis",
                          "Tax Lst Pmt", "Creation",
                          "C001 Alpha Ltd 514-555-0101 Truck True A S1 15/03/2026 5,000 2.50",
                          "12 Main Street Federal Bill to 20/03/2026", "Suite 4 Tax C009 10/01/2025",
                          "Montreal False", "Quebec", "Canada", "H2X 1Y4"});
    // The address lines follow one another under the name.
    const QStringList lines = printed.lines();
    // Returns the index of the first line starting with the given text, or -1 when none does.
    const auto at = [&](const char* start) {
        for (int n = 0; n < lines.size(); ++n)
            if (lines[n].startsWith(QLatin1String(start)))
                return n;
        return -1;
    };
    // "Suite 4" must be the very next line, so the address stacks one line at a time.
    EXPECT_EQ(at("12 Main Street") + 1, at("Suite 4"));
    // Two lines apart because the country line, "Canada", sits between the province and the postal
    // code.
    EXPECT_EQ(at("Quebec") + 2, at("H2X 1Y4"));
    EXPECT_FALSE(printed.text().contains("Bravo"));
}

TEST_F(ClientListTest, TheSummaryPrintsALinePerClient)
{
    ClientListSelection selection;
    selection.detailed = false;
    selection.toClient = "C002";
    const PrintedReport printed = print(selection);
    expectLines(printed, {"Client Name/Address Telephone Ship via Ter Salesman Bill to Creation Credit Dis",
                          "C001 Alpha Ltd 514-555-0101 Truck A S1 C009 10/01/2025 5,000 2.50",
                          "C002 Bravo Inc AB S10 11/02/2025"});
    // The address and the federal label belong only to the detailed block.
    EXPECT_FALSE(printed.text().contains("Main Street"));
    EXPECT_FALSE(printed.text().contains("Federal"));
}

TEST_F(ClientListTest, TaxHeadingsInFrenchCanadianOrNeutral)
{
    l10n::LanguageManager::instance().setCurrent(l10n::French);
    ClientListSelection selection;
    selection.toClient = "C001";
    const PrintedReport canadian = print(selection);
    expectLines(canadian, {"Liste des clients",
                           "Client Nom/Adresse Téléphone Exp. via Taxe Ter Vendeur Drn.vnt Crédit Esc",
                           "Prov. Dern.Pmt", "Création", "12 Main Street Taxe Facturer à 20/03/2026",
                           "Suite 4 Fédéral C009 10/01/2025"});
    const PrintedReport neutral = print(selection, TaxHeadings::Neutral);
    // Neutral: the first heading line has no tax word, "Taxe 2" is on the second, and the block's
    // second line has no tax label beside the address.
    expectLines(neutral, {"Client Nom/Adresse Téléphone Exp. via Ter Vendeur Drn.vnt Crédit Esc", "Taxe 2 Dern.Pmt",
                          "12 Main Street Facturer à 20/03/2026", "Suite 4 Taxe 1 C009 10/01/2025"});
    EXPECT_FALSE(neutral.text().contains("Prov."));
    EXPECT_FALSE(neutral.text().contains("Fédéral"));
}

TEST_F(ClientListTest, OrderRangesAndTerritoryChooseTheClients)
{
    // Selections are positional: from and to client, from and to salesman, territory, order,
    // detailed. The salesman range from "S1" compares codes as text, so "S10" and "S2" fall inside
    // it too.
    const struct {
        const char* what;
        ClientListSelection selection;
        QStringList codes;
    } cases[] = {
        {"every client in code order", {}, {"C001", "C002", "C003", "C004", "C005", "C006"}},
        {"by salesmen, clients without one first",
         {"", "", "", "", "", ClientOrder::Salesmen, false},
         {"C004", "C005", "C001", "C006", "C002", "C003"}},
        {"salesman S1 to empty takes S10 and S2", {"", "", "S1", "", "", ClientOrder::Salesmen, false},
         {"C001", "C006", "C002", "C003"}},
        {"client range", {"C002", "C004", "", "", "", ClientOrder::Clients, false}, {"C002", "C003", "C004"}},
        {"territory A followed by blanks", {"", "", "", "", "A  ", ClientOrder::Clients, false}, {"C001", "C002", "C003"}},
        {"territory ?B", {"", "", "", "", "?B", ClientOrder::Clients, true}, {"C002", "C006"}},
    };
    // The codes are compared in printed order, so the salesman cases check the sort as well as the
    // choice.
    for (const auto& c : cases)
        EXPECT_EQ(printedCodes(print(c.selection)), c.codes) << c.what;
}

TEST_F(ClientListTest, AnEmptySelectionPrintsNoPage)
{
    // A reversed client range, a salesman range from "T" and territory "Z" each choose no client,
    // and then the report prints no page at all.
    for (const ClientListSelection& selection :
         {ClientListSelection{"C004", "C002", "", "", "", ClientOrder::Clients, true},
          ClientListSelection{"", "", "T", "", "", ClientOrder::Salesmen, false},
          ClientListSelection{"", "", "", "", "Z", ClientOrder::Clients, true}}) {
        const PrintedReport printed = print(selection);
        EXPECT_EQ(printed.pages, 0) << printed.text().toStdString();
    }
}

} // namespace
} // namespace tamdesk::ar::test
