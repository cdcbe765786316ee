// The tax report read back from its PDF on the report fixture company, its figures by table, and
// the entries it remembers.
#include "ReportCompany.h"
#include "ReportText.h"
#include "ModuleFixture.h"
#include "TaxReport.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "settings/Keys.h"
#include "settings/Settings.h"
#include "ui/WindowShownHook.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tamdesk::gl::test {
namespace {

using db::Money;
using exporting::test::printedText;

// Each test runs on ReportCompanyTest's fixture company, reaching it through the `company` and
// `link` members.
class Rn56Test : public ReportCompanyTest {};

TEST_F(Rn56Test, TheLinesOfTheCalculation)
{
    // The selection gives the five accounts in order, then the tax 1 range's start and end and the
    // tax 2 range's start and end; here both ranges run from period 1 to 3.
    const TaxSelection selection{{"2100", "2200", "0", "9999", "0"}, "1", "3", "1", "3"};
    auto document = buildTaxReport(company, selection, {"Fixture Company", "ADMIN"});
    const auto printed = printedText(document->report);
    // Each expected line has to appear whole among the printed lines; on a miss, the message shows
    // that line and the whole printed text.
    for (const char* line : {"Detailed Calculations", "Goods and Services Tax Québec Sales Tax",
                             "From GST/HST accounting period 1", "To QST accounting period 3", "Total supplies $3,250.00",
                             "GST/HST collectible; QST collectible $175.00 $250.00", "Input tax credits (ITCs) $0.00",
                             "GST/HST payable (refund) $175.00", "QST payable (refund) $250.00"})
        EXPECT_TRUE(printed.hasLine(line)) << line << "\n" << printed.text().toStdString();
    // The header passes "ADMIN" as its second value, but it must not be printed anywhere on this
    // report.
    EXPECT_FALSE(printed.text().contains("ADMIN")); // no user name on this report
    EXPECT_FALSE(printed.text().contains("Page :"));
}

TEST_F(Rn56Test, TheInternationalWordingNamesTheTaxesByNumber)
{
    // Only the first two accounts are given. With TaxWording::Neutral, each heading names the
    // taxes by number, so the checks at the end require that neither abbreviation is left anywhere
    // in the text.
    const TaxSelection selection{{"2100", "2200", "", "", ""}, "1", "3", "1", "3"};
    auto document = buildTaxReport(company, selection, {"Fixture Company", "ADMIN"}, TaxWording::Neutral);
    const auto printed = printedText(document->report);
    for (const char* line : {"Tax 1 Tax 2", "Tax 1 account number", "From tax 1 accounting period 1",
                             "Tax 1 collectible; tax 2 collectible $175.00 $250.00", "Tax 2 payable or refund $250.00"})
        EXPECT_TRUE(printed.hasLine(line)) << line << "\n" << printed.text().toStdString();
    EXPECT_FALSE(printed.text().contains("GST"));
    EXPECT_FALSE(printed.text().contains("QST"));
}

TEST_F(Rn56Test, TheFormTakesTheInternationalWordingInFrenchAndRemembersItsEntries)
{
    // The international setting and the link's language are set before the form opens, so the
    // captions checked inside the callback are in effect.
    settings::write(settings::keys::Intl, "Y");
    link.Link_language = 21062;
    runMaintenanceForm("rn56", "Trn56_frm", [&](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), "Rapport taxe 1 et taxe 2");
        EXPECT_EQ(tamdesk::test::child<QLabel>(form, "Label_gst_in")->text(), "Compte taxe 1 exigible");
        EXPECT_EQ(tamdesk::test::child<QLabel>(form, "Label_Qst_from_period")->text(), QString::fromUtf8("De quelle période (taxe 2)"));
        tamdesk::test::child<QLineEdit>(form, "gst_in")->setText("2100");
        tamdesk::test::child<QLineEdit>(form, "Gst_from_period")->setText("1");
        // The hook closes the preview window as soon as it appears, so clicking Button2 runs the
        // report and the form can finish without a window left open.
        ui::WindowShownHook preview(QStringLiteral("PreviewWindow"), [](QWidget* window) { window->close(); });
        tamdesk::test::child<QPushButton>(form, "Button2")->click();
    });
    // The selection is read back from the company after the form has closed, which shows that the
    // typed account was stored by the run.
    EXPECT_EQ(rememberedTaxSelection(company).accounts[0], "2100");
}

TEST_F(Rn56Test, FiguresOverTheRanges)
{
    struct Case {
        TaxSelection selection;
        const char* supplies;
        const char* collectible1;
        const char* collectible2;
        const char* payable1;
    };
    // Each case pairs a selection with the expected supplies, both collectibles and tax 1 payable,
    // written as money text.
    const Case cases[] = {
        // The tax balances cover the opening balance and every period up to the range's end.
        {{{"2100", "2200", "", "", ""}, "3", "3", "1", "3"}, "2250.00", "175.00", "250.00", "175.00"},
        // A tax 2 range that ends before it starts gives 0; supplies cover the tax 1 range only.
        {{{"2100", "2200", "", "", ""}, "1", "1", "3", "2"}, "2750.00", "200.00", "0", "200.00"},
        // Input credits and instalments count, negated, in what is payable; an unknown account gives 0.
        {{{"2100", "8888", "2100", "", "2200"}, "1", "3", "1", "3"}, "3250.00", "175.00", "0", "600.00"},
    };
    for (const Case& test : cases) {
        const TaxFigures figures = taxFigures(company, test.selection);
        EXPECT_EQ(figures.supplies, Money::fromText(test.supplies));
        EXPECT_EQ(figures.collectible1, Money::fromText(test.collectible1));
        EXPECT_EQ(figures.collectible2, Money::fromText(test.collectible2));
        EXPECT_EQ(figures.payable1, Money::fromText(test.payable1));
    }
    // A tax 1 start of "0" or empty is refused, while empty tax 2 periods are accepted.
    EXPECT_TRUE(taxRefusal({{}, "0", "3", "1", "3"}).has_value());
    EXPECT_TRUE(taxRefusal({{}, "", "3", "1", "3"}).has_value());
    EXPECT_FALSE(taxRefusal({{}, "1", "3", "", ""}).has_value());
}

TEST_F(Rn56Test, EntriesAreRememberedPerCompany)
{
    // The first read creates the table, and every returned entry is "0".
    const TaxSelection first = rememberedTaxSelection(company); // makes the table
    EXPECT_EQ(first.accounts[0], "0");
    EXPECT_EQ(first.tax2To, "0");
    // The stored result shows that the accounts are trimmed and that "abc" and an empty entry both
    // come back as "0".
    rememberTaxSelection(company, {{"2100", " 2200 ", "abc", "", "5"}, "1", "3", "4", "6"});
    const TaxSelection again = rememberedTaxSelection(company);
    EXPECT_EQ(again.accounts, (std::array<QString, 5>{"2100", "2200", "0", "0", "5"}));
    EXPECT_EQ(again.tax1From, "1");
    EXPECT_EQ(again.tax2To, "6");
    // After the first read and one store, the company folder's Taxrpt table holds exactly one row.
    EXPECT_EQ(rows(companyFolder(1), "Taxrpt").size(), 1u);
}

} // namespace
} // namespace tamdesk::gl::test
