// The sales and receipts journals read back from their PDF on the report fixture company: each line
// in the column of its account, the column totals, and the summary by account on its own page.
#include "ReportCompany.h"
#include "ReportText.h"
#include "ModuleFixture.h"
#include "TransactionJournal.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "kit/RegionalSettings.h"
#include "kit/TTamborelMaskEdit.h"
#include "l10n/Language.h"
#include "l10n/LanguageManager.h"
#include "settings/Keys.h"
#include "settings/Settings.h"
#include "ui/Clock.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include "Typing.h"

#include <QApplication>
#include <QPushButton>

namespace tamdesk::gl::test {
namespace {

using exporting::test::PrintedReport;
using exporting::test::printedText;
using tamdesk::test::child;

class Rn46Test : public ReportCompanyTest {
protected:
    PrintedReport print(int journal, std::int64_t period, QDate from = QDate(2026, 1, 1), QDate to = QDate(2026, 12, 31))
    {
        auto document = buildTransactionJournal(company, {journal, period, from, to}, {"Fixture Company", "ADMIN"});
        return printedText(document->report);
    }

    void postLine(int account, int journal, db::Date date, const char* reference, const char* amount)
    {
        insertRow(companyFolder(1), "gla",
                  tamdesk::test::RowValues{{"Gla_accnt", db::Value(account)}, {"Gla_period", db::Value(3)},
                                          {"Gla_jrnl", db::Value(journal)}, {"Gla_date", db::Value(date)},
                                          {"Gla_reference", db::Value(reference)},
                                          {"Gla_amount", db::Value(db::Money::fromText(amount))},
                                          {"Gla_desc", db::Value("Extra")}});
    }

};

void expectLines(const PrintedReport& printed, const std::vector<const char*>& lines)
{
    for (const char* line : lines)
        EXPECT_TRUE(printed.hasLine(line)) << line << "\n" << printed.text().toStdString();
}

TEST_F(Rn46Test, SalesJournalColumnsTotalsAndSummary)
{
    postLine(5000, 1, db::Date(2026, 3, 21), "S302", "10.00");  // no column: the account and amount pair
    postLine(1200, 1, db::Date(2026, 3, 21), "S302", "0.00");   // a zero amount never prints
    postLine(1200, 1, db::Date(2027, 1, 2), "S303", "99.00");   // after the date range
    const auto printed = print(1, 3);
    ASSERT_EQ(printed.pages, 2) << printed.text().toStdString();
    const PrintedReport lines{1, {printed.pageTexts[0]}};
    const PrintedReport summary{1, {printed.pageTexts[1]}};
    expectLines(lines, {"Sales journal", "Period : 3", "Date Reference Description 1200 1010 2200 2100 4000 Account # Amount",
                        "20/03/2026 S301 Invoice 301 575.00", "20/03/2026 S301 Invoice 301 -500.00",
                        "21/03/2026 S302 Extra 5000 10.00"});
    EXPECT_FALSE(printed.text().contains("S303"));
    EXPECT_EQ(printed.text().count("S302"), 1);
    expectLines(summary, {"Account # Debit Credit Account description", "1200 $575.00 $0.00 Accounts receivable",
                          "4000 $0.00 $500.00 Sales", "5000 $10.00 $0.00", "Total $585.00 $575.00"});
    EXPECT_TRUE(lines.text().contains("$575.00")) << lines.text().toStdString();
}

// A period's lines print by reference, and one reference's lines by date whatever order they were
// posted in.
TEST_F(Rn46Test, OneReferencesLinesPrintInDateOrder)
{
    postLine(5000, 1, db::Date(2026, 3, 25), "S300", "30.00");
    postLine(5000, 1, db::Date(2026, 3, 22), "S300", "20.00");
    const PrintedReport printed = print(1, 3);
    const QStringList lines = printed.lines();
    const qsizetype earlier = lines.indexOf(QStringLiteral("22/03/2026 S300 Extra 5000 20.00"));
    const qsizetype later = lines.indexOf(QStringLiteral("25/03/2026 S300 Extra 5000 30.00"));
    const qsizetype nextReference = lines.indexOf(QStringLiteral("20/03/2026 S301 Invoice 301 575.00"));
    ASSERT_GE(earlier, 0) << printed.text().toStdString();
    EXPECT_EQ(later, earlier + 1) << printed.text().toStdString();
    EXPECT_EQ(nextReference, later + 1) << printed.text().toStdString();
}

TEST_F(Rn46Test, ReceiptsJournalTheFirstMatchingColumnAndTheDateRange)
{
    const auto printed = print(2, 2);
    expectLines(printed, {"Cash receipts journal", "Date Reference Description 1200 1010 1010 4100 4200 4300 Account # Amount",
                          "10/02/2026 R200 Receipt 200 1,150.00", "10/02/2026 R200 Receipt 200 -1,150.00",
                          "1010 $1,150.00 $0.00 Bank", "1200 $0.00 $1,150.00 Accounts receivable"});
    // The bank heads the second and third columns (the company's first receipts account): the first
    // column wins. The date range includes both ends; outside it nothing prints.
    EXPECT_EQ(print(2, 2, QDate(2026, 2, 10), QDate(2026, 2, 10)).pages, 2);
    EXPECT_EQ(print(2, 2, QDate(2026, 2, 11), QDate(2026, 3, 1)).pages, 0);
}

TEST_F(Rn46Test, TheFirstMatchingColumnWinsAndOptionalColumnsStayEmpty)
{
    JournalColumns columns{1200, 1010, 1200, std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(columnOf(columns, 1200), 0);
    EXPECT_EQ(columnOf(columns, 1010), 1);
    EXPECT_EQ(columnOf(columns, 4000), std::nullopt);
    const JournalColumns sales = journalColumns(company, 1);
    EXPECT_EQ(sales[4], 4000);
    EXPECT_EQ(sales[5], std::nullopt); // second sales account 0
    const JournalColumns salaries = journalColumns(company, 6); // no payroll department
    EXPECT_EQ(salaries[0], std::nullopt);
    EXPECT_EQ(salaries[1], 1010);
    // Without a salary account the salaries journal heads its first column with nothing, not "0".
    EXPECT_EQ(journalColumns(company, 5), JournalColumns{});
}

// The journal's own captions have no French: in French they read as in English, but for the
// summary's headings.
TEST_F(Rn46Test, ItsCaptionsStayEnglishInFrenchButForTheSummaryHeadings)
{
    auto& languages = l10n::LanguageManager::instance();
    const int before = languages.currentLanguage().id;
    languages.setCurrent(l10n::French);
    const auto printed = print(1, 3);
    languages.setCurrent(before);
    ASSERT_EQ(printed.pages, 2) << printed.text().toStdString();
    const PrintedReport lines{1, {printed.pageTexts[0]}};
    const PrintedReport summary{1, {printed.pageTexts[1]}};
    expectLines(lines, {"Period : 3", "Date Reference Description", "Account # Amount"});
    EXPECT_TRUE(lines.text().contains("Time : ")) << lines.text().toStdString();
    for (const char* french : {"Heure", "Période"})
        EXPECT_FALSE(printed.text().contains(french)) << french;
    expectLines(summary, {"# Compte Débit Crédit Description du compte"});
}

// The date fields are designed with the day-first mask and take the regional date mask at entry.
TEST_F(Rn46Test, TheDateFieldsTakeTheRegionalDateMask)
{
    settings::write(settings::keys::DateFmt, "YYYY-MM-DD");
    runMaintenanceForm("rn46", "Trn46_frm", [&](QWidget* form) {
        for (const char* name : {"From_date", "To_date"}) {
            auto* date = child<kit::TTamborelMaskEdit>(form, name);
            ASSERT_NE(date, nullptr) << name;
            EXPECT_EQ(date->EditMask(), "!9999-99-99;1; ") << name;
        }
        EXPECT_EQ(child<kit::TTamborelMaskEdit>(form, "To_date")->text(),
                  ui::Clock::now().date().toString("yyyy-MM-dd"));
    });
    // The formats in force are the process's: back to the default date for the tests that follow.
    settings::write(settings::keys::DateFmt, "DD/MM/YYYY");
    kit::LoadRegionalSettings();
}

// An impossible date is refused as its field is left, even for Preview: the date message once, the
// field back with its text selected, and no journal shown from it.
TEST_F(Rn46Test, AnImpossibleDateIsRefusedAsItsFieldIsLeftForPreview)
{
    for (const char* name : {"From_date", "To_date"}) {
        ui::ScriptedResponder responder;
        int previews = 0;
        runMaintenanceForm("rn46", "Trn46_frm", [&](QWidget* form) {
            ui::WindowShownHook preview(QStringLiteral("PreviewWindow"), [&](QWidget* window) {
                ++previews;
                window->close();
            });
            auto* date = child<kit::TTamborelMaskEdit>(form, name);
            kit::test::typeInto(date, QStringLiteral("31022026"));
            auto* previewButton = child<QPushButton>(form, "Button2");
            kit::test::click(previewButton, previewButton->rect().center());
            kit::test::settle();
            EXPECT_EQ(QApplication::focusWidget(), date) << name;
            EXPECT_EQ(date->selectedText().toStdString(), "31/02/2026") << name;
        });
        EXPECT_EQ(previews, 0) << name;
        ASSERT_EQ(responder.requests().size(), 1u) << name;
        EXPECT_EQ(responder.requests().front().text.toStdString(), "'31/02/2026' is not a valid date.") << name;
    }
}

TEST(JournalSelection, PeriodAndDatesAreRefusedWithAMessage)
{
    EXPECT_TRUE(readJournalSelection(1, "3", "01/01/2026", "31/12/2026").selection.has_value());
    EXPECT_EQ(readJournalSelection(1, "x", "01/01/2026", "31/12/2026").refusal, "Not a valid period number.");
    EXPECT_EQ(readJournalSelection(1, "3", "31/02/2026", "31/12/2026").refusal, "Not a valid date.");
}

} // namespace
} // namespace tamdesk::gl::test
