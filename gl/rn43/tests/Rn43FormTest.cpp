// The entry form driven through the loaded library: a balanced entry is saved with its totals and
// lines; an edit that no longer balances is refused and leaves what was stored as it was.
#include "kit/FormParts.h"
#include "ModuleFixture.h"

#include "kit/DBNavigator.h"
#include "l10n/Language.h"
#include "StandardNavigator.h"

#include "ui/Clock.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace tamdesk::test {
namespace {

using Button = kit::TDBNavigator::Button;
using kit::labelOf;

class Rn43FormTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
        ui::Clock::set(QDateTime(QDate(2024, 1, 31), QTime(9, 0)));
    }
    void TearDown() override { ui::Clock::release(); }

    static void click(QWidget* form, const char* navigator, Button button)
    {
        child<kit::TDBNavigator>(form, navigator)->button(button)->click();
    }
    // Adds one line through the line editor.
    static void addLine(QWidget* form, const char* account, const char* side, const char* amount)
    {
        click(form, "DBNavigator2", Button::Insert);
        type(form, "Jgld_account", account);
        type(form, side, amount);
        click(form, "DBNavigator2", Button::Post);
    }

    std::vector<RowValues> headers() { return rows(companyFolder(1), "jglh"); }
    std::vector<RowValues> lines() { return rows(companyFolder(1), "jgld"); }
};

db::Money money(const char* text)
{
    return db::Money::fromText(text);
}

TEST_F(Rn43FormTest, ABalancedEntryIsSavedWithItsTotalsAndLines)
{
    ui::ScriptedResponder responder;
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [](QWidget* form) {
                                     EXPECT_TRUE(form->windowTitle().endsWith("current period is 1 : January"))
                                         << form->windowTitle().toStdString();
                                     click(form, "DBNavigator1", Button::Insert);
                                     EXPECT_EQ(QApplication::focusWidget()->objectName(), "date");
                                     // No lines before the entry has a reference.
                                     child<QWidget>(form, "DBGrid1")->setFocus();
                                     EXPECT_EQ(QApplication::focusWidget()->objectName(), "reference");
                                     type(form, "reference", "RENT-01");
                                     child<QPlainTextEdit>(form, "DBMemo1")->setPlainText("January rent");
                                     addLine(form, "5010", "Jgld_debit", "1200.00");
                                     addLine(form, "1010", "Jgld_credit", "1200.00");
                                     EXPECT_EQ(child<QLineEdit>(form, "Tot_debit")->text(),
                                               child<QLineEdit>(form, "Tot_credit")->text());
                                     click(form, "DBNavigator1", Button::Post);
                                 }),
              1);
    EXPECT_TRUE(responder.requests().empty()) << responder.requests().front().text.toStdString();
    const auto saved = headers();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].at("Jglh_period").toInt(), 1);
    EXPECT_EQ(saved[0].at("Jglh_reference").toText(), "RENT-01");
    EXPECT_EQ(saved[0].at("Jglh_date").toDate(), db::Date(2024, 1, 31));
    EXPECT_EQ(saved[0].at("Jglh_type").toText(), "0- Regular");
    EXPECT_EQ(saved[0].at("Jglh_memo").toText(), "January rent");
    EXPECT_EQ(saved[0].at("Jglh_tot_debit").toMoney(), money("1200.00"));
    EXPECT_EQ(saved[0].at("Jglh_tot_credit").toMoney(), money("1200.00"));
    const auto savedLines = lines();
    ASSERT_EQ(savedLines.size(), 2u);
    EXPECT_EQ(savedLines[0].at("Jgld_account").toInt(), 5010);
    EXPECT_EQ(savedLines[0].at("Jgld_debit").toMoney(), money("1200.00"));
    EXPECT_EQ(savedLines[1].at("Jgld_account").toInt(), 1010);
    EXPECT_EQ(savedLines[1].at("Jgld_credit").toMoney(), money("1200.00"));
    for (const auto& line : savedLines) {
        EXPECT_EQ(line.at("Jgld_reference").toText(), "RENT-01");
        EXPECT_EQ(line.at("Jgld_date").toDate(), db::Date(2024, 1, 31));
    }
}

TEST_F(Rn43FormTest, AnEditThatNoLongerBalancesIsRefusedAndChangesNothingStored)
{
    ui::ScriptedResponder responder;
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Insert);
                                     type(form, "reference", "RENT-01");
                                     addLine(form, "5010", "Jgld_debit", "100.00");
                                     addLine(form, "1010", "Jgld_credit", "100.00");
                                     click(form, "DBNavigator1", Button::Post);
                                 }),
              1);
    const auto headersBefore = headers();
    const auto linesBefore = lines();
    responder.thenButton(l10n::MsgButton::Ok);
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Edit);
                                     // The work table stands on the last line, the credit.
                                     type(form, "Jgld_credit", "99.99");
                                     click(form, "DBNavigator2", Button::Post);
                                     click(form, "DBNavigator1", Button::Post);
                                     // Still open on the form with what was typed.
                                     EXPECT_EQ(child<QLineEdit>(form, "Jgld_credit")->text(), "99.99");
                                 }),
              1);
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "The transaction is out of balance.");
    EXPECT_EQ(headers(), headersBefore);
    EXPECT_EQ(lines(), linesBefore);
}

TEST_F(Rn43FormTest, ACreditTypedOnADebitLineClearsTheDebit)
{
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Insert);
                                     type(form, "reference", "R1");
                                     click(form, "DBNavigator2", Button::Insert);
                                     type(form, "Jgld_account", "1010");
                                     type(form, "Jgld_debit", "50");
                                     type(form, "Jgld_credit", "50");
                                     QTest::keyClick(child<QLineEdit>(form, "Jgld_credit"), Qt::Key_Tab);
                                     EXPECT_EQ(child<QLineEdit>(form, "Jgld_debit")->text(), "0.00");
                                     EXPECT_EQ(child<QLineEdit>(form, "Jgld_credit")->text(), "50.00");
                                 }),
              1);
}

// QuickLink can open the entry module inside itself in the same session: each instance keeps its
// own lines.
// The journal entry shows the kit navigator's own hints, Refresh included, in both languages.
TEST_F(Rn43FormTest, TheNavigatorShowsTheKitsStandardHintsWithRefreshInBothLanguages)
{
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        runMaintenanceForm("rn43", "Trn43_frm", [&](QWidget* form) { expectStandardNavigator(form, language); });
    }
}

TEST_F(Rn43FormTest, TheLinesBeingTypedArePrivateToTheModuleInstance)
{
    int shown = 0;
    int nestedRows = -1, outerRowsAfter = -1;
    ui::WindowShownHook hook("Trn43_frm", [&](QWidget* form) {
        activate(form);
        auto* grid = child<QAbstractItemView>(form, "DBGrid1");
        if (++shown == 1) {
            click(form, "DBNavigator1", Button::Insert);
            type(form, "reference", "OUTER");
            addLine(form, "1010", "Jgld_debit", "5.00");
            runModule("rn43");
            outerRowsAfter = grid->model()->rowCount();
            click(form, "DBNavigator1", Button::Cancel);
        } else {
            click(form, "DBNavigator1", Button::Insert);
            nestedRows = grid->model()->rowCount();
            addLine(form, "4000", "Jgld_credit", "7.00");
            click(form, "DBNavigator1", Button::Cancel);
        }
        child<QPushButton>(form, "Exit_btn")->click();
    });
    runModule("rn43");
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(nestedRows, 0);
    EXPECT_EQ(outerRowsAfter, 1);
}

TEST_F(Rn43FormTest, DeletingAnEntryDeletesItsLinesWithIt)
{
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Insert);
                                     type(form, "reference", "GONE");
                                     addLine(form, "5010", "Jgld_debit", "5.00");
                                     addLine(form, "1010", "Jgld_credit", "5.00");
                                     click(form, "DBNavigator1", Button::Post);
                                     click(form, "DBNavigator1", Button::Delete);
                                 }),
              1);
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "Delete record?");
    EXPECT_TRUE(headers().empty());
    EXPECT_TRUE(lines().empty());
}

TEST_F(Rn43FormTest, CaptionsAndANewEntryWithoutLinesInBothLanguages)
{
    struct Case {
        int language;
        const char* title;
        const char* reference;
        const char* memoBox;
        const char* exit;
        const char* type;
    };
    const Case cases[] = {
        {10, "General Journal entries current period is 1 : January", "Reference", "Description of journal entry",
         "Exit", "0- Regular"},
        {21062, "Écritures au journal général.  La période courante est 1 : January", "Référence",
         "Description de l'entrée de journal", "Quitter", "0- Régulier"},
    };
    for (const Case& c : cases) {
        link.Link_language = c.language;
        const QString reference = QStringLiteral("EMPTY-%1").arg(c.language);
        ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                     [&](QWidget* form) {
                                         EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
                                         EXPECT_EQ(labelOf(form, "reference")->text(), QString::fromUtf8(c.reference));
                                         EXPECT_EQ(child<QGroupBox>(form, "GroupBox1")->title(), QString::fromUtf8(c.memoBox));
                                         EXPECT_EQ(child<QPushButton>(form, "Exit_btn")->text(), QString::fromUtf8(c.exit));
                                         click(form, "DBNavigator1", Button::Insert);
                                         EXPECT_EQ(child<QComboBox>(form, "DBComboBox1")->currentText(),
                                                   QString::fromUtf8(c.type));
                                         type(form, "reference", reference);
                                         click(form, "DBNavigator1", Button::Post);
                                     }),
                  1);
        const auto stored = headers();
        const auto saved = std::find_if(stored.begin(), stored.end(), [&](const RowValues& row) {
            return row.at("Jglh_reference").toText() == reference.toStdString();
        });
        ASSERT_NE(saved, stored.end());
        EXPECT_EQ(saved->at("Jglh_type").toText(), c.type);
        EXPECT_EQ(saved->at("Jglh_period").toInt(), 1);
        EXPECT_EQ(saved->at("Jglh_tot_debit").toMoney(), db::Money());
        EXPECT_EQ(saved->at("Jglh_tot_credit").toMoney(), db::Money());
    }
    EXPECT_TRUE(lines().empty());
}

TEST_F(Rn43FormTest, AnAccountMissingFromTheChartIsRefusedInTheUsersLanguage)
{
    link.Link_language = 21062;
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Insert);
                                     type(form, "reference", "R1");
                                     click(form, "DBNavigator2", Button::Insert);
                                     type(form, "Jgld_account", "9999");
                                     QTest::keyClick(child<QLineEdit>(form, "Jgld_account"), Qt::Key_Tab);
                                 }),
              1);
    ASSERT_FALSE(responder.requests().empty());
    EXPECT_EQ(responder.requests()[0].text, "Numéro de compte invalide");
    EXPECT_TRUE(headers().empty());
}

TEST_F(Rn43FormTest, TheKeyOfAnExistingEntryCancelsTheNewOne)
{
    insertRow(companyFolder(1), "jglh",
              {{"Jglh_period", 1}, {"Jglh_reference", "R1"}, {"Jglh_date", db::Date(2024, 1, 31)},
               {"Jglh_type", "0- Regular"}});
    const auto before = headers();
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Insert);
                                     type(form, "reference", "R1");
                                     QTest::keyClick(child<QLineEdit>(form, "reference"), Qt::Key_Tab);
                                     EXPECT_FALSE(child<QLineEdit>(form, "reference")->isEnabled());
                                 }),
              1);
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "This transaction already exists.  Please change the date or reference.");
    EXPECT_EQ(headers(), before);
}

} // namespace
} // namespace tamdesk::test
