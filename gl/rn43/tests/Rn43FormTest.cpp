// The entry form driven through the loaded library, typed into key by key with the window shown
// and painted between keys: a balanced entry is saved with its totals and lines; an edit that no
// longer balances is refused and leaves what was stored as it was; a refused value says why once
// and takes the focus back; on a data server, an entry typed while the server went away is saved
// once it is back.
#include "kit/FormParts.h"
#include "LinesTyping.h"
#include "Typing.h"
#include "ModuleFixture.h"
#include "ServerOutage.h"

#include "kit/DBNavigator.h"
#include "kit/TTamborelDBGrid.h"
#include "l10n/Language.h"
#include "StandardNavigator.h"

#include "ui/Clock.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QAbstractButton>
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
using gl::test::addLine;
using gl::test::focusedIn;
using gl::test::tabToCell;
using kit::labelOf;
using kit::test::pressKey;
using kit::test::settle;
using kit::test::typeInto;

// Each test starts from a fresh installation, with the clock held at 31/01/2024 09:00. The form
// shows that date on a new entry and stores it unless the date is typed over.
class Rn43FormTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
        ui::Clock::set(QDateTime(QDate(2024, 1, 31), QTime(9, 0)));
    }
    // Real time again for the tests that follow.
    void TearDown() override { ui::Clock::release(); }

    static void click(QWidget* form, const char* navigator, Button button)
    {
        // QAbstractButton::click() sends no mouse press, so the focus stays where it was while the
        // button acts.
        child<kit::TDBNavigator>(form, navigator)->button(button)->click();
        settle();
    }
    // A navigator button clicked as the mouse does, through the event loop.
    static void clickByMouse(QWidget* form, const char* navigator, Button button)
    {
        QTest::mouseClick(child<kit::TDBNavigator>(form, navigator)->button(button), Qt::LeftButton);
        settle();
    }
    // Shared with LinesTyping, which finds the grid by its object name and fails the test when the
    // grid is absent.
    static kit::TTamborelDBGrid* grid(QWidget* form) { return gl::test::linesGrid(form); }
    // Finds a field's column by the grid's field name, so the tests do not depend on the order of
    // the columns. A field that is not shown adds a failure and falls back to column 0, so the
    // caller can go on.
    static int column(kit::TTamborelDBGrid* lines, const char* field)
    {
        for (int section = 0; section < lines->model()->columnCount(); ++section)
            if (lines->fieldName(section) == field)
                return section;
        ADD_FAILURE() << "no column " << field;
        return 0;
    }
    // The text a cell of the lines grid shows.
    static QString cell(QWidget* form, int row, const char* field)
    {
        // Reads the model's text as the grid displays it, for example "75.00" for a typed "75".
        kit::TTamborelDBGrid* lines = grid(form);
        return lines->model()->index(row, column(lines, field)).data().toString();
    }
    // The editor of the cell being typed, when one is open with the focus.
    static QLineEdit* openCell(QWidget* form)
    {
        // Only a line edit inside the grid's viewport counts, which keeps the header's date and
        // reference line edits from passing for a cell's editor.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return editor && grid(form)->viewport()->isAncestorOf(editor) ? editor : nullptr;
    }
    // A click into a cell of the lines grid, as the mouse gives it.
    static void clickCell(QWidget* form, int row, const char* field)
    {
        kit::TTamborelDBGrid* lines = grid(form);
        // The grid is shown first, so its rows are laid out and visualRect gives real positions.
        kit::test::showWindow(lines);
        // The click lands in the middle of the cell's rectangle, so it hits that cell and not a
        // neighbour.
        const QPoint at = lines->visualRect(lines->model()->index(row, column(lines, field))).center();
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, at);
        settle();
    }
    // The focused control's own object name; unlike focusedIn, it does not turn a grid cell into
    // its field's name.
    static std::string focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : ""; }
    static std::vector<std::string> texts(const ui::ScriptedResponder& responder)
    {
        // Every message shown, in the order shown. The tests compare the whole list, so an extra
        // message fails just as a missing one does.
        std::vector<std::string> shown;
        for (const auto& request : responder.requests())
            shown.push_back(request.text.toStdString());
        return shown;
    }

    // Rows are read straight from company 1's tables, apart from the form, so they show what was
    // actually written.
    std::vector<RowValues> headers() { return rows(companyFolder(1), "jglh"); }
    std::vector<RowValues> lines() { return rows(companyFolder(1), "jgld"); }
    // The saved lines as "account debit credit", in the order written (of one entry, when named).
    std::vector<std::string> savedAmounts(const std::string& reference = {})
    {
        // Money's text has four decimals here, so a debit line of 25 on 5010 reads "5010 25.0000
        // 0.0000".
        std::vector<std::string> written;
        for (const auto& line : lines())
            if (reference.empty() || line.at("Jgld_reference").toText() == reference)
                written.push_back(std::to_string(line.at("Jgld_account").toInt()) + " "
                                  + line.at("Jgld_debit").toMoney().toString() + " "
                                  + line.at("Jgld_credit").toMoney().toString());
        return written;
    }
    std::vector<std::int64_t> savedAccounts()
    {
        // The accounts of every saved line, across all entries, in the order they were written.
        std::vector<std::int64_t> accounts;
        for (const auto& line : lines())
            accounts.push_back(line.at("Jgld_account").toInt());
        return accounts;
    }
};

db::Money money(const char* text)
{
    // Builds an expected amount from its text, as the stored Money is compared.
    return db::Money::fromText(text);
}

// Besides the stored rows, this checks the period in the title, that Insert starts in the date,
// and that the default type and the clock's date reach the header.
TEST_F(Rn43FormTest, ABalancedEntryIsSavedWithItsTotalsAndLines)
{
    ui::ScriptedResponder responder;
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [](QWidget* form) {
                                     EXPECT_TRUE(form->windowTitle().endsWith("current period is 1 : January"))
                                         << form->windowTitle().toStdString();
                                     click(form, "DBNavigator1", Button::Insert);
                                     // Insert puts the focus in the date first.
                                     EXPECT_EQ(QApplication::focusWidget()->objectName(), "date");
                                     // No lines before the entry has a reference.
                                     child<QWidget>(form, "DBGrid1")->setFocus();
                                     // Sending the focus to the grid while the reference is empty
                                     // lands it in the reference instead.
                                     EXPECT_EQ(QApplication::focusWidget()->objectName(), "reference");
                                     type(form, "reference", "RENT-01");
                                     // The memo is set directly rather than typed; only its stored
                                     // text is checked.
                                     child<QPlainTextEdit>(form, "DBMemo1")->setPlainText("January rent");
                                     addLine(form, "5010", "Jgld_debit", "1200.00");
                                     addLine(form, "1010", "Jgld_credit", "1200.00");
                                     // The two totals are compared as the edits show them, before
                                     // the save.
                                     EXPECT_EQ(child<QLineEdit>(form, "Tot_debit")->text(),
                                               child<QLineEdit>(form, "Tot_credit")->text());
                                     click(form, "DBNavigator1", Button::Post);
                                 }),
              1);
    // No message at all on the way; on failure, the first message is printed.
    EXPECT_TRUE(responder.requests().empty()) << responder.requests().front().text.toStdString();
    const auto saved = headers();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].at("Jglh_period").toInt(), 1);
    EXPECT_EQ(saved[0].at("Jglh_reference").toText(), "RENT-01");
    EXPECT_EQ(saved[0].at("Jglh_date").toDate(), db::Date(2024, 1, 31));
    // The default type is stored as the combo box's whole text.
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
    // Each line takes the header's reference and date, although neither was typed on the lines.
    for (const auto& line : savedLines) {
        EXPECT_EQ(line.at("Jgld_reference").toText(), "RENT-01");
        EXPECT_EQ(line.at("Jgld_date").toDate(), db::Date(2024, 1, 31));
    }
}

// The first run stores a balanced entry of 100.00 on each side; the second run edits it.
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
    // A snapshot of the stored rows, compared whole after the refused save.
    const auto headersBefore = headers();
    const auto linesBefore = lines();
    // The one answer, for the out-of-balance message.
    responder.thenButton(l10n::MsgButton::Ok);
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Edit);
                                     clickCell(form, 1, "Jgld_credit");
                                     // 99.99 against the 100.00 debit leaves the entry one cent
                                     // out of balance.
                                     kit::test::typeKeys("99.99");
                                     pressKey(Qt::Key_Tab);
                                     click(form, "DBNavigator1", Button::Post);
                                     // Still open on the form with what was typed.
                                     EXPECT_EQ(cell(form, 1, "Jgld_credit"), "99.99");
                                 }),
              1);
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "The transaction is out of balance.");
    // Both tables are as before, row for row: the refused save wrote neither the header nor any
    // line.
    EXPECT_EQ(headers(), headersBefore);
    EXPECT_EQ(lines(), linesBefore);
}

// The grid's side of the setCredit rule: once a credit is stored on the same line, the debit typed
// first shows 0.00.
TEST_F(Rn43FormTest, ACreditTypedOnADebitLineClearsTheDebit)
{
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Insert);
                                     type(form, "reference", "R1");
                                     addLine(form, "1010", "Jgld_debit", "50");
                                     // Back to the credit of the same line, pressing Shift+Tab
                                     // only if the focus must move.
                                     tabToCell(form, "Jgld_credit", true);
                                     kit::test::typeKeys("50");
                                     pressKey(Qt::Key_Tab);
                                     EXPECT_EQ(cell(form, 0, "Jgld_debit"), "0.00");
                                     EXPECT_EQ(cell(form, 0, "Jgld_credit"), "50.00");
                                 }),
              1);
}

// QuickLink can open the entry module inside itself in the same session: each instance keeps its
// own lines.
// The journal entry shows the kit navigator's own hints, Refresh included, in both languages.
TEST_F(Rn43FormTest, TheNavigatorShowsTheKitsStandardHintsWithRefreshInBothLanguages)
{
    // One run per language, with the language set before the module opens.
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        runMaintenanceForm("rn43", "Trn43_frm", [&](QWidget* form) { expectStandardNavigator(form, language); });
    }
}

// The outer form types a line and then opens a second instance of the module inside itself. The
// hook's second call is that nested instance.
TEST_F(Rn43FormTest, TheLinesBeingTypedArePrivateToTheModuleInstance)
{
    int shown = 0;
    // Both start at -1, so a branch that never ran fails the checks below.
    int nestedRows = -1, outerRowsAfter = -1;
    ui::WindowShownHook hook("Trn43_frm", [&](QWidget* form) {
        activate(form);
        auto* grid = child<QAbstractItemView>(form, "DBGrid1");
        // The first call is the outer form; the second is the nested one.
        if (++shown == 1) {
            click(form, "DBNavigator1", Button::Insert);
            type(form, "reference", "OUTER");
            addLine(form, "1010", "Jgld_debit", "5.00");
            // The nested instance runs and is left by Exit within this call, so the row count
            // below is taken after it has closed.
            runModule("rn43");
            // Still only the one line typed here: the nested instance's line did not reach this
            // grid.
            outerRowsAfter = grid->model()->rowCount();
            // Cancelled in both instances, so nothing is saved.
            click(form, "DBNavigator1", Button::Cancel);
        } else {
            click(form, "DBNavigator1", Button::Insert);
            // A new entry in the nested instance starts with no lines, although the outer instance
            // has one being typed.
            nestedRows = grid->model()->rowCount();
            type(form, "reference", "NESTED");
            addLine(form, "4000", "Jgld_credit", "7.00");
            click(form, "DBNavigator1", Button::Cancel);
        }
        // Each instance closes itself, which lets runModule return.
        child<QPushButton>(form, "Exit_btn")->click();
    });
    runModule("rn43");
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(nestedRows, 0);
    EXPECT_EQ(outerRowsAfter, 1);
}

// The entry is saved and then deleted at once, while the form is still on it.
TEST_F(Rn43FormTest, DeletingAnEntryDeletesItsLinesWithIt)
{
    ui::ScriptedResponder responder;
    // The answer to the delete confirmation.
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
    // Neither a header nor a line is left: the lines are deleted together with their header.
    EXPECT_TRUE(headers().empty());
    EXPECT_TRUE(lines().empty());
}

// For each language, the captions and the default type, plus a new entry saved with no lines at
// all.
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
        // Each language gets its own reference, "EMPTY-10" and "EMPTY-21062", so the second run
        // does not meet the entry the first run saved on the same date.
        const QString reference = QStringLiteral("EMPTY-%1").arg(c.language);
        ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                     [&](QWidget* form) {
                                         EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
                                         EXPECT_EQ(labelOf(form, "reference")->text(), QString::fromUtf8(c.reference));
                                         EXPECT_EQ(child<QGroupBox>(form, "GroupBox1")->title(), QString::fromUtf8(c.memoBox));
                                         EXPECT_EQ(child<QPushButton>(form, "Exit_btn")->text(), QString::fromUtf8(c.exit));
                                         click(form, "DBNavigator1", Button::Insert);
                                         // A new entry's type defaults to the first one,
                                         // translated.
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
        // The type is stored as shown in the user's language.
        EXPECT_EQ(saved->at("Jglh_type").toText(), c.type);
        EXPECT_EQ(saved->at("Jglh_period").toInt(), 1);
        // With no lines, both totals stay the default Money.
        EXPECT_EQ(saved->at("Jglh_tot_debit").toMoney(), db::Money());
        EXPECT_EQ(saved->at("Jglh_tot_credit").toMoney(), db::Money());
    }
    // Neither run wrote a line.
    EXPECT_TRUE(lines().empty());
}

// Account 9999 is not in the installation's chart, and the refusal comes in French because the
// language is set first.
TEST_F(Rn43FormTest, AnAccountMissingFromTheChartIsRefusedInTheUsersLanguage)
{
    link.Link_language = 21062;
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Insert);
                                     type(form, "reference", "R1");
                                     // "+" comes straight after the reference, with no Tab in
                                     // between.
                                     click(form, "DBNavigator2", Button::Insert);
                                     kit::test::typeKeys("9999");
                                     // The account is checked as it is left.
                                     pressKey(Qt::Key_Tab);
                                 }),
              1);
    ASSERT_FALSE(responder.requests().empty());
    EXPECT_EQ(responder.requests()[0].text, "Numéro de compte invalide");
    // Nothing was saved, since no Post was clicked.
    EXPECT_TRUE(headers().empty());
}

TEST_F(Rn43FormTest, TheKeyOfAnExistingEntryCancelsTheNewOne)
{
    // An R1 already stored on 31/01/2024, the clock's date, so the new entry's reference and
    // default date meet it.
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
                                     // Leaving the reference checks the key. The new entry is
                                     // dropped, so its reference is no longer open to typing.
                                     pressKey(Qt::Key_Tab);
                                     EXPECT_FALSE(child<QLineEdit>(form, "reference")->isEnabled());
                                 }),
              1);
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests()[0].text, "This transaction already exists.  Please change the date or reference.");
    // The stored rows are unchanged.
    EXPECT_EQ(headers(), before);
}

// Entries typed as a person types them, the grid painted between keys: what was typed is what is
// saved, and no message comes up on the way (a grid that read its rows through the lines' own cursor
// posted the half-typed line, checking "3" of "3000" as an account).
TEST_F(Rn43FormTest, EntriesOfTwoAndThreeLinesTypedKeyByKeyAreSavedAsTyped)
{
    // Each line's side is the grid field its amount goes into.
    struct Line {
        const char* account;
        const char* side;
        const char* amount;
    };
    struct Entry {
        const char* reference;
        std::vector<Line> lines;
    };
    // SALE-01 balances at 25000: the 1200 debit against credits of 23000 on 4000 and 2000 on 2310.
    const std::vector<Entry> entries = {
        {"RENT-01", {{"5200", "Jgld_debit", "2500"}, {"3000", "Jgld_credit", "2500"}}},
        {"SALE-01", {{"1200", "Jgld_debit", "25000"}, {"4000", "Jgld_credit", "23000"}, {"2310", "Jgld_credit", "2000"}}},
    };
    ui::ScriptedResponder responder;
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [&](QWidget* form) {
                                     for (const Entry& entry : entries) {
                                         click(form, "DBNavigator1", Button::Insert);
                                         typeInto(child<QWidget>(form, "reference"), entry.reference);
                                         pressKey(Qt::Key_Tab);
                                         for (const Line& line : entry.lines)
                                             addLine(form, line.account, line.side, line.amount);
                                         click(form, "DBNavigator1", Button::Post);
                                     }
                                 }),
              1);
    // Not one message came up while the entries were typed.
    EXPECT_EQ(texts(responder), std::vector<std::string>{});
    const auto saved = headers();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].at("Jglh_reference").toText(), "RENT-01");
    EXPECT_EQ(saved[0].at("Jglh_tot_debit").toMoney(), money("2500.00"));
    // The second entry's credit total, 23000 + 2000.
    EXPECT_EQ(saved[1].at("Jglh_tot_credit").toMoney(), money("25000.00"));
    std::vector<std::string> written;
    for (const auto& line : lines())
        written.push_back(line.at("Jgld_reference").toText() + " " + std::to_string(line.at("Jgld_account").toInt()) + " "
                          + line.at("Jgld_debit").toMoney().toString() + " " + line.at("Jgld_credit").toMoney().toString());
    // Lines are stored in the order typed, across both entries; the side a line did not take reads
    // 0.
    EXPECT_EQ(written, (std::vector<std::string>{"RENT-01 5200 2500.0000 0.0000", "RENT-01 3000 0.0000 2500.0000",
                                                 "SALE-01 1200 25000.0000 0.0000", "SALE-01 4000 0.0000 23000.0000",
                                                 "SALE-01 2310 0.0000 2000.0000"}));
}

// The amounts of a line reached by Tab, as a person types along it: what is typed replaces what
// the amount held (the other side's amount cleared as the first is left), and the entry saves it.
TEST_F(Rn43FormTest, AnAmountReachedByTabTakesWhatIsTypedInPlaceOfWhatItHeld)
{
    const struct {
        const char* account;
        const char* debit; // typed; empty: passed over by Tab
        const char* credit;
    } typed[] = {{"1200", "25", ""}, {"4000", "", "5"}, {"2310", "", "20"}};
    ui::ScriptedResponder responder;
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [&](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Insert);
                                     typeInto(child<QWidget>(form, "reference"), "TAB-01");
                                     pressKey(Qt::Key_Tab);
                                     for (const auto& line : typed) {
                                         click(form, "DBNavigator2", Button::Insert);
                                         kit::test::typeKeys(line.account);
                                         tabToCell(form, "Jgld_debit");
                                         kit::test::typeKeys(line.debit);
                                         tabToCell(form, "Jgld_credit");
                                         kit::test::typeKeys(line.credit);
                                         pressKey(Qt::Key_Tab);
                                     }
                                     click(form, "DBNavigator1", Button::Post);
                                 }),
              1);
    EXPECT_EQ(texts(responder), std::vector<std::string>{});
    // Each line keeps only the side that was typed on it.
    EXPECT_EQ(savedAmounts(), (std::vector<std::string>{"1200 25.0000 0.0000", "4000 0.0000 5.0000", "2310 0.0000 20.0000"}));
}

// The account list on a new line fills that line; the line above keeps its account.
TEST_F(Rn43FormTest, TheAccountListOnANewLineFillsThatLine)
{
    ui::ScriptedResponder responder;
    // The list is answered with Ok as soon as it shows, taking the row it opens on.
    ui::WindowShownHook list("PickRowDialog", [](QWidget* dialog) { child<QPushButton>(dialog, "Ok_btn")->click(); });
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [&](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Insert);
                                     typeInto(child<QWidget>(form, "reference"), "BANK-01");
                                     addLine(form, "5110", "Jgld_debit", "15");
                                     click(form, "DBNavigator2", Button::Insert);
                                     kit::TTamborelDBGrid* lines = grid(form);
                                     const QModelIndex account = lines->model()->index(1, column(lines, "Jgld_account"));
                                     // The account list's ellipsis: the first account, 1010.
                                     QTest::mouseClick(lines->viewport(), Qt::LeftButton, {},
                                                       lines->editButtonRect(account).center());
                                     kit::test::showWindow(form); // active again, as the list closes

                                     EXPECT_EQ(cell(form, 0, "Jgld_account"), "5110");
                                     EXPECT_EQ(cell(form, 1, "Jgld_account"), "1010");
                                     // The focus is back in the account after the list, so the Tab
                                     // below moves along that same line.
                                     EXPECT_EQ(focusedIn(form), "Jgld_account");
                                     tabToCell(form, "Jgld_credit");
                                     kit::test::typeKeys("15");
                                     pressKey(Qt::Key_Tab);
                                     click(form, "DBNavigator1", Button::Post);
                                 }),
              1);
    // The list opened once.
    EXPECT_EQ(list.timesRun(), 1);
    EXPECT_EQ(texts(responder), std::vector<std::string>{});
    const auto saved = lines();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].at("Jgld_account").toInt(), 5110);
    EXPECT_EQ(saved[0].at("Jgld_debit").toMoney(), money("15"));
    EXPECT_EQ(saved[1].at("Jgld_account").toInt(), 1010);
    EXPECT_EQ(saved[1].at("Jgld_credit").toMoney(), money("15"));
}

// An account is checked when it is left, never while it is typed: "3" of "3000" on a second line
// is no error; an account missing from the chart is refused once and the focus goes back to it.
TEST_F(Rn43FormTest, AnAccountIsCheckedWhenLeftAndARefusalTakesTheFocusBack)
{
    ui::ScriptedResponder responder;
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [&](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Insert);
                                     typeInto(child<QWidget>(form, "reference"), "CAP-01");
                                     addLine(form, "1010", "Jgld_debit", "100");
                                     click(form, "DBNavigator2", Button::Insert);
                                     // The keys of a valid account, "3" first, raise nothing while
                                     // they are typed.
                                     kit::test::typeKeys("3000");
                                     EXPECT_EQ(texts(responder), std::vector<std::string>{});
                                     // Four Backspaces erase "3000", so "3999" is typed into an
                                     // empty cell.
                                     for (int erased = 0; erased < 4; ++erased)
                                         pressKey(Qt::Key_Backspace);
                                     kit::test::typeKeys("3999");
                                     pressKey(Qt::Key_Tab);
                                     // Refused once, on leaving, with the focus back in the
                                     // account.
                                     EXPECT_EQ(texts(responder), std::vector<std::string>{"Invalid account number."});
                                     EXPECT_EQ(focusedIn(form), "Jgld_account");
                                     // The refused text is left selected, so "3000" replaces
                                     // "3999" rather than adding to it.
                                     kit::test::typeKeys("3000");
                                     tabToCell(form, "Jgld_credit");
                                     kit::test::typeKeys("100");
                                     pressKey(Qt::Key_Tab);
                                     click(form, "DBNavigator1", Button::Post);
                                 }),
              1);
    // Only the one refusal over the whole run.
    EXPECT_EQ(texts(responder), std::vector<std::string>{"Invalid account number."});
    const auto saved = lines();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].at("Jgld_account").toInt(), 3000);
    EXPECT_EQ(saved[1].at("Jgld_credit").toMoney(), money("100"));
}

// A date that does not exist is refused once with the focus back in the date, and the next date typed
// over it is taken; the reference that the Tab reached asks nothing meanwhile. The first date is
// typed where "+" leaves the focus.
TEST_F(Rn43FormTest, ADateThatDoesNotExistIsRefusedOnceAndKeepsTheFocus)
{
    ui::ScriptedResponder responder;
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [&](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Insert);
                                     ASSERT_EQ(focused(), "date");
                                     // Digits only; the date editor sets them out as dd/mm/yyyy,
                                     // as the message and "28/02/2026" below show.
                                     kit::test::typeKeys("31022026");
                                     pressKey(Qt::Key_Tab);
                                     // There is no 31 February in 2026.
                                     EXPECT_EQ(texts(responder), std::vector<std::string>{"'31/02/2026' is not a valid date."});
                                     ASSERT_EQ(focused(), "date");
                                     auto* date = child<QLineEdit>(form, "date");
                                     // Typed over the refused date.
                                     typeInto(date, "28022026");
                                     EXPECT_EQ(date->text(), "28/02/2026");
                                     pressKey(Qt::Key_Tab);
                                     EXPECT_EQ(focused(), "reference");
                                     typeInto(child<QWidget>(form, "reference"), "FEB-28");
                                     click(form, "DBNavigator1", Button::Post);
                                 }),
              1);
    EXPECT_EQ(texts(responder), std::vector<std::string>{"'31/02/2026' is not a valid date."});
    const auto saved = headers();
    ASSERT_EQ(saved.size(), 1u);
    // The second date typed is the one stored.
    EXPECT_EQ(saved[0].at("Jglh_date").toDate(), db::Date(2026, 2, 28));
}

// The date "+" gives the focus to is replaced by the date typed there, and the entry is saved on
// it: neither the new entry's defaults nor its lines put today's date back.
TEST_F(Rn43FormTest, TheDateTypedWhereInsertPutsTheFocusIsTheEntrysDate)
{
    ui::ScriptedResponder responder;
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [&](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Insert);
                                     auto* date = child<QLineEdit>(form, "date");
                                     ASSERT_EQ(focused(), "date");
                                     // The default is the clock's date.
                                     EXPECT_EQ(date->text(), "31/01/2024");
                                     kit::test::typeKeys("16012024");
                                     pressKey(Qt::Key_Tab);
                                     // The typed date stands once it is left.
                                     EXPECT_EQ(date->text(), "16/01/2024");
                                     ASSERT_EQ(focused(), "reference");
                                     kit::test::typeKeys("MID-01");
                                     pressKey(Qt::Key_Tab);
                                     addLine(form, "5010", "Jgld_debit", "10");
                                     addLine(form, "1010", "Jgld_credit", "10");
                                     // Adding lines did not put the default date back.
                                     EXPECT_EQ(date->text(), "16/01/2024");
                                     click(form, "DBNavigator1", Button::Post);
                                 }),
              1);
    EXPECT_EQ(texts(responder), std::vector<std::string>{});
    const auto saved = headers();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].at("Jglh_date").toDate(), db::Date(2024, 1, 16));
    const auto savedLines = lines();
    ASSERT_EQ(savedLines.size(), 2u);
    // Each line takes the typed date as well.
    for (const auto& line : savedLines)
        EXPECT_EQ(line.at("Jgld_date").toDate(), db::Date(2024, 1, 16));
}

// "+" under the lines opens a new line with the focus in its account: what is typed next is the
// line's account, not the entry's reference, and the amount goes into the line, not the memo.
TEST_F(Rn43FormTest, ThePlusOfTheLinesPutsTheFocusInTheNewLinesAccount)
{
    ui::ScriptedResponder responder;
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [&](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Insert);
                                     typeInto(child<QWidget>(form, "reference"), "REF-01");
                                     click(form, "DBNavigator2", Button::Insert);
                                     EXPECT_EQ(focusedIn(form), "Jgld_account");
                                     kit::test::typeKeys("5110");
                                     pressKey(Qt::Key_Tab);
                                     // The account's keys went to the line, not into the header's
                                     // reference.
                                     EXPECT_EQ(child<QLineEdit>(form, "reference")->text(), "REF-01");
                                     EXPECT_EQ(cell(form, 0, "Jgld_account"), "5110");
                                     // The description is filled from the account once the account
                                     // is left.
                                     EXPECT_FALSE(cell(form, 0, "AccountDescription").isEmpty());
                                     tabToCell(form, "Jgld_debit");
                                     kit::test::typeKeys("75");
                                     // The second "+" straight from the amount being typed: it is kept.
                                     click(form, "DBNavigator2", Button::Insert);
                                     // The debit being typed was stored before the new line
                                     // opened.
                                     EXPECT_EQ(cell(form, 0, "Jgld_debit"), "75.00");
                                     ASSERT_EQ(grid(form)->model()->rowCount(), 2);
                                     // The new line is the current one.
                                     EXPECT_EQ(grid(form)->currentIndex().row(), 1);
                                     EXPECT_EQ(focusedIn(form), "Jgld_account");
                                     kit::test::typeKeys("1010");
                                     tabToCell(form, "Jgld_credit");
                                     kit::test::typeKeys("75");
                                     // The amount went into the line, not into the memo.
                                     EXPECT_TRUE(child<QPlainTextEdit>(form, "DBMemo1")->toPlainText().isEmpty());
                                     // Saved with the credit still being typed: the save stores it first.
                                     click(form, "DBNavigator1", Button::Post);
                                 }),
              1);
    EXPECT_EQ(texts(responder), std::vector<std::string>{});
    const auto saved = headers();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].at("Jglh_reference").toText(), "REF-01");
    // Both lines are stored, including the last credit, which was still being typed.
    EXPECT_EQ(savedAmounts(), (std::vector<std::string>{"5110 75.0000 0.0000", "1010 0.0000 75.0000"}));
}

// Tab from the account goes to the debit, and Shift+Tab from the debit back to the account: the
// description, which follows the account, is passed over, so that an amount typed after one Tab
// lands in the debit.
TEST_F(Rn43FormTest, TabGoesFromTheAccountToTheDebitPastTheDescription)
{
    ui::ScriptedResponder responder;
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [&](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Insert);
                                     typeInto(child<QWidget>(form, "reference"), "TAB-02");
                                     click(form, "DBNavigator2", Button::Insert);
                                     kit::test::typeKeys("5110");
                                     pressKey(Qt::Key_Tab);
                                     // A single Tab goes straight to the debit.
                                     EXPECT_EQ(focusedIn(form), "Jgld_debit");
                                     kit::test::typeKeys("30");
                                     pressKey(Qt::Key_Tab);
                                     EXPECT_EQ(focusedIn(form), "Jgld_credit");
                                     // Two Shift+Tabs go from the credit to the debit, then to the
                                     // account.
                                     pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
                                     pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
                                     EXPECT_EQ(focusedIn(form), "Jgld_account");
                                     EXPECT_EQ(cell(form, 0, "Jgld_account"), "5110");
                                     // Moving back and forth changed nothing that was stored.
                                     EXPECT_EQ(cell(form, 0, "Jgld_debit"), "30.00");
                                 }),
              1);
    EXPECT_EQ(texts(responder), std::vector<std::string>{});
}

// An entry cancelled or left by Exit while a line's account is half typed drops what was typed
// there without a word: the cell is not checked, since nothing it holds will be kept.
TEST_F(Rn43FormTest, CancelAndExitDropAHalfTypedCellWithoutAWord)
{
    // The same steps, left once by the navigator's Cancel and once by the form's Exit button, each
    // clicked with the mouse.
    for (const char* leave : {"nbCancel", "Exit_btn"}) {
        SCOPED_TRACE(leave);
        ui::ScriptedResponder responder;
        ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                     [&](QWidget* form) {
                                         click(form, "DBNavigator1", Button::Insert);
                                         typeInto(child<QWidget>(form, "reference"), "HALF-01");
                                         addLine(form, "5010", "Jgld_debit", "10");
                                         click(form, "DBNavigator2", Button::Insert);
                                         // Half an account, left open in its cell.
                                         kit::test::typeKeys("51");
                                         auto* button = child<QAbstractButton>(form, leave);
                                         QTest::mouseClick(button, Qt::LeftButton);
                                         settle();
                                         // No message at all, not even the one a refused account
                                         // gives.
                                         EXPECT_EQ(texts(responder), std::vector<std::string>{});
                                     }),
                      1);
        EXPECT_EQ(texts(responder), std::vector<std::string>{});
        // The entry was not saved.
        EXPECT_TRUE(headers().empty());
    }
}

// "-" takes away the line whose account is being typed, and only that line: what was typed there
// goes with it, not into the line that takes its place.
TEST_F(Rn43FormTest, MinusTakesAwayTheLineBeingTypedAndNoOther)
{
    ui::ScriptedResponder responder;
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [&](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Insert);
                                     typeInto(child<QWidget>(form, "reference"), "DEL-01");
                                     addLine(form, "5010", "Jgld_debit", "10");
                                     addLine(form, "1010", "Jgld_credit", "10");
                                     click(form, "DBNavigator2", Button::Insert);
                                     // Typed into a third line and not yet left.
                                     kit::test::typeKeys("4000");
                                     // "-" while the account is open removes that line, and the
                                     // typed "4000" goes with it.
                                     click(form, "DBNavigator2", Button::Delete);
                                     // The Tab after the removal does not bring "4000" back into
                                     // either remaining line.
                                     pressKey(Qt::Key_Tab);
                                     ASSERT_EQ(grid(form)->model()->rowCount(), 2);
                                     EXPECT_EQ(cell(form, 0, "Jgld_account"), "5010");
                                     EXPECT_EQ(cell(form, 1, "Jgld_account"), "1010");
                                     click(form, "DBNavigator1", Button::Post);
                                 }),
              1);
    EXPECT_EQ(texts(responder), std::vector<std::string>{});
    // Saved with only the first two lines.
    EXPECT_EQ(savedAccounts(), (std::vector<std::int64_t>{5010, 1010}));
}

// From the keyboard alone: Down on the last line opens a new line at its account, and F2 there
// opens the list of accounts, whose choice fills that account.
TEST_F(Rn43FormTest, DownOnTheLastLineAddsALineAndF2ThereListsTheAccounts)
{
    ui::ScriptedResponder responder;
    ui::WindowShownHook list("PickRowDialog", [](QWidget* dialog) { child<QPushButton>(dialog, "Ok_btn")->click(); });
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [&](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Insert);
                                     typeInto(child<QWidget>(form, "reference"), "KEYS-01");
                                     addLine(form, "5110", "Jgld_debit", "20");
                                     // Down from the last line, whose amount addLine's Tab has
                                     // stored.
                                     pressKey(Qt::Key_Down);
                                     ASSERT_EQ(grid(form)->model()->rowCount(), 2);
                                     // The new line is current, with the focus in its account.
                                     EXPECT_EQ(grid(form)->currentIndex().row(), 1);
                                     EXPECT_EQ(focusedIn(form), "Jgld_account");
                                     pressKey(Qt::Key_F2); // the first account: 1010
                                     kit::test::showWindow(form);
                                     EXPECT_EQ(list.timesRun(), 1);
                                     EXPECT_EQ(cell(form, 1, "Jgld_account"), "1010");
                                     EXPECT_EQ(focusedIn(form), "Jgld_account");
                                     tabToCell(form, "Jgld_credit");
                                     kit::test::typeKeys("20");
                                     click(form, "DBNavigator1", Button::Post);
                                 }),
              1);
    // No message, including when the list's choice was taken.
    EXPECT_EQ(texts(responder), std::vector<std::string>{});
    EXPECT_EQ(savedAccounts(), (std::vector<std::int64_t>{5110, 1010}));
}

// A value a line's cell cannot take is refused once, with the reason; the cell keeps the focus with
// the refused text selected, so that the value typed next replaces it and is taken.
TEST_F(Rn43FormTest, ARefusedCellKeepsTheFocusWithItsTextSelectedAndSaysWhyOnce)
{
    // Each case gives the account typed first (none for the account case), the cell to reach, the
    // refused text, the message it must give, the value typed next and how the cell then shows it.
    const struct {
        const char* account; // typed first; empty: none
        const char* field;
        const char* refused;
        const char* reason;
        const char* retyped;
        const char* shown;
    } cases[] = {
        {"1010", "Jgld_credit", "abc", "'abc' is not a valid amount.", "40", "40.00"},
        {"1010", "Jgld_debit", "12x", "'12x' is not a valid amount.", "12", "12.00"},
        {"1010", "Jgld_debit", "-5", "A debit or a credit cannot be negative.", "5", "5.00"},
        {"", "Jgld_account", "9999", "Invalid account number.", "1010", "1010"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        ui::ScriptedResponder responder;
        ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                     [&](QWidget* form) {
                                         click(form, "DBNavigator1", Button::Insert);
                                         typeInto(child<QWidget>(form, "reference"), "R1");
                                         click(form, "DBNavigator2", Button::Insert);
                                         // Empty for the account case: nothing is typed, and
                                         // tabToCell finds the focus already in the account.
                                         kit::test::typeKeys(c.account);
                                         tabToCell(form, c.field);
                                         kit::test::typeKeys(c.refused);
                                         // Leaving the cell checks it.
                                         pressKey(Qt::Key_Tab);
                                         EXPECT_EQ(texts(responder), std::vector<std::string>{c.reason});
                                         EXPECT_EQ(focusedIn(form), c.field);
                                         QLineEdit* open = openCell(form);
                                         ASSERT_NE(open, nullptr);
                                         EXPECT_EQ(open->text(), c.refused);
                                         // The whole refused text is selected, which is why the
                                         // next keys replace it.
                                         EXPECT_EQ(open->selectedText(), c.refused);
                                         kit::test::typeKeys(c.retyped);
                                         pressKey(Qt::Key_Tab);
                                         // The retyped value is taken and shown formatted.
                                         EXPECT_EQ(cell(form, 0, c.field), c.shown);
                                         // Cancelled, so each run's message list holds only its
                                         // one refusal.
                                         click(form, "DBNavigator1", Button::Cancel);
                                     }),
                  1);
        EXPECT_EQ(texts(responder), std::vector<std::string>{c.reason});
    }
}

// A reference typed and then cleared is refused by the field itself ("must not be empty"); one left
// empty without typing asks for one.
TEST_F(Rn43FormTest, AClearedReferenceIsRefusedAndAnUntouchedEmptyOneAskedFor)
{
    ui::ScriptedResponder responder;
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [&](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Insert);
                                     // Typed and left once, so the reference holds "R1" when it is
                                     // cleared.
                                     typeInto(child<QWidget>(form, "reference"), "R1");
                                     pressKey(Qt::Key_Tab);
                                     typeInto(child<QWidget>(form, "reference"), "");
                                     // The reference is emptied by keys, so the emptiness comes
                                     // from typing in the field itself.
                                     pressKey(Qt::Key_Backspace);
                                     pressKey(Qt::Key_Tab);
                                     EXPECT_EQ(texts(responder), std::vector<std::string>{"The reference must not be empty."});
                                     EXPECT_EQ(focused(), "reference");
                                     // Cancelled, then a fresh entry whose reference is never
                                     // typed into.
                                     click(form, "DBNavigator1", Button::Cancel);
                                     click(form, "DBNavigator1", Button::Insert);
                                     pressKey(Qt::Key_Tab); // from the date
                                     pressKey(Qt::Key_Tab); // past the reference
                                     // The untouched empty reference takes the focus back as well.
                                     EXPECT_EQ(focused(), "reference");
                                 }),
              1);
    EXPECT_EQ(texts(responder),
              (std::vector<std::string>{"The reference must not be empty.", "Please enter a reference."}));
    // Neither entry was saved.
    EXPECT_TRUE(headers().empty());
}

// An entry whose date is changed to that of an existing one with the same reference collides with
// it when saved: the user reads the module's own message in French, the entry stays open to be
// changed, and nothing is written.
TEST_F(Rn43FormTest, AKeyCollisionAtSaveGivesTheDuplicateMessageInTheUsersLanguage)
{
    // An R1 dated 15/01/2024, not the clock's 31/01/2024, so the reference passes its own check.
    insertRow(companyFolder(1), "jglh",
              {{"Jglh_period", 1}, {"Jglh_reference", "R1"}, {"Jglh_date", db::Date(2024, 1, 15)},
               {"Jglh_type", "0- Regular"}});
    const auto before = headers();
    link.Link_language = 21062;
    ui::ScriptedResponder responder;
    int errorForms = 0;
    // Any generic error form is counted and closed, so the count below shows whether the duplicate
    // came up as one.
    ui::WindowShownHook errorForm("ErrorForm", [&](QWidget* shown) {
        ++errorForms;
        child<QPushButton>(shown, "Button1")->click();
    });
    ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                 [&](QWidget* form) {
                                     click(form, "DBNavigator1", Button::Insert);
                                     typeInto(child<QWidget>(form, "reference"), "R1");
                                     pressKey(Qt::Key_Tab); // 31/01/2024: no entry R1 that day
                                     // The date is changed after the reference check, onto the
                                     // stored entry's day, so the key only collides at the save.
                                     typeInto(child<QWidget>(form, "date"), "15012024");
                                     click(form, "DBNavigator1", Button::Post);
                                     // The form is still open and still editable after the
                                     // refusal.
                                     EXPECT_TRUE(form->isVisible());
                                     EXPECT_TRUE(child<QWidget>(form, "date")->isEnabled());
                                 }),
              1);
    // No generic error form came up.
    EXPECT_EQ(errorForms, 0);
    EXPECT_EQ(texts(responder),
              std::vector<std::string>{"Cette transaction existe déjà.  SVP changez la référence ou la date."});
    EXPECT_EQ(headers(), before);
    EXPECT_TRUE(lines().empty());
}

// Tab off the last cell of the last line leaves the grid for the controls under it, whether that
// cell is being typed or was stored by Enter: the account typed next never replaces the first
// line's (a grid that wrapped round put the focus back on line 1's account, selected), and no line
// is added (the lines come by "+", Insert and Down).
TEST_F(Rn43FormTest, TabOffTheLastCellOfTheLastLineLeavesTheGridAndNeverWrapsToTheFirst)
{
    for (const bool storedByEnter : {false, true}) {
        SCOPED_TRACE(storedByEnter ? "after Enter" : "from the open cell");
        ui::ScriptedResponder responder;
        ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                     [&](QWidget* form) {
                                         click(form, "DBNavigator1", Button::Insert);
                                         typeInto(child<QWidget>(form, "reference"), "WRAP-01");
                                         addLine(form, "5010", "Jgld_credit", "10");
                                         addLine(form, "1010", "Jgld_debit", "10");
                                         tabToCell(form, "Jgld_credit");
                                         kit::test::typeKeys("0");
                                         // Enter stores the cell first; the other run tabs
                                         // straight from the open editor.
                                         if (storedByEnter)
                                             pressKey(Qt::Key_Return);
                                         pressKey(Qt::Key_Tab);
                                         // No line was added.
                                         EXPECT_EQ(grid(form)->model()->rowCount(), 2);
                                         QWidget* focus = QApplication::focusWidget();
                                         // The focus is outside the grid and its editors.
                                         EXPECT_TRUE(focus && focus != grid(form) && !grid(form)->isAncestorOf(focus))
                                             << "the keys go to " << focusedIn(form);
                                         // These keys land outside the grid.
                                         kit::test::typeKeys("4000");
                                         pressKey(Qt::Key_Tab);
                                         EXPECT_EQ(cell(form, 0, "Jgld_account"), "5010");
                                         EXPECT_EQ(cell(form, 1, "Jgld_account"), "1010");
                                         click(form, "DBNavigator1", Button::Cancel);
                                     }),
                      1);
        EXPECT_EQ(texts(responder), std::vector<std::string>{});
    }
}

// An amount typed on a line without an account asks for the account in an information box and
// takes the focus to that line's account, the amount kept: the account typed there, or after a
// click into it, makes the line whole, and the box does not come back on the way. Down, which would
// leave the line, asks again and stays.
TEST_F(Rn43FormTest, AnAmountWithoutAnAccountAsksForItAndGoesToTheLinesAccount)
{
    // What the user does after the box: types the account at once, clicks into it first, or
    // presses Down.
    enum class Then { TypesThere, ClicksIntoIt, PressesDown };
    const struct {
        Then then;
        const char* reference;
        std::vector<std::string> told;
    } cases[] = {
        {Then::TypesThere, "ASK-01", {"Please enter an account."}},
        {Then::ClicksIntoIt, "ASK-02", {"Please enter an account."}},
        {Then::PressesDown, "ASK-03", {"Please enter an account.", "Please enter an account."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        ui::ScriptedResponder responder;
        ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                     [&](QWidget* form) {
                                         click(form, "DBNavigator1", Button::Insert);
                                         typeInto(child<QWidget>(form, "reference"), c.reference);
                                         click(form, "DBNavigator2", Button::Insert);
                                         // From a new line's empty account straight to the debit.
                                         tabToCell(form, "Jgld_debit");
                                         kit::test::typeKeys("100");
                                         pressKey(Qt::Key_Tab);
                                         ASSERT_EQ(texts(responder), std::vector<std::string>{"Please enter an account."});
                                         // An information box, not a warning.
                                         EXPECT_EQ(responder.requests()[0].type, ui::DialogType::Information);
                                         EXPECT_EQ(focusedIn(form), "Jgld_account");
                                         EXPECT_EQ(grid(form)->currentIndex().row(), 0);
                                         EXPECT_EQ(cell(form, 0, "Jgld_debit"), "100.00");
                                         if (c.then == Then::ClicksIntoIt)
                                             clickCell(form, 0, "Jgld_account");
                                         if (c.then == Then::PressesDown) {
                                             // Down is refused with the same message and adds no
                                             // line.
                                             pressKey(Qt::Key_Down);
                                             EXPECT_EQ(grid(form)->model()->rowCount(), 1);
                                             EXPECT_EQ(grid(form)->currentIndex().row(), 0);
                                         }
                                         EXPECT_EQ(focusedIn(form), "Jgld_account");
                                         kit::test::typeKeys("5010");
                                         // The account makes the line whole, so leaving it raises
                                         // nothing.
                                         pressKey(Qt::Key_Tab);
                                         addLine(form, "1010", "Jgld_credit", "100");
                                         click(form, "DBNavigator1", Button::Post);
                                     }),
                      1);
        EXPECT_EQ(texts(responder), c.told);
        // Lines are stored in the order typed.
        EXPECT_EQ(savedAmounts(c.reference), (std::vector<std::string>{"5010 100.0000 0.0000", "1010 0.0000 100.0000"}));
    }
}

// F2 in the account of a new line, open and empty, lists the accounts; the choice lands in that
// line and the grid stays on its account. The cell is opened by typing into it and erasing, or
// reached again by Shift+Tab from the debit.
TEST_F(Rn43FormTest, F2InAnOpenEmptyAccountListsTheAccountsForThatLine)
{
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back from the debit" : "typed and erased");
        ui::ScriptedResponder responder;
        ui::WindowShownHook list("PickRowDialog", [](QWidget* dialog) { child<QPushButton>(dialog, "Ok_btn")->click(); });
        ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                     [&](QWidget* form) {
                                         click(form, "DBNavigator1", Button::Insert);
                                         typeInto(child<QWidget>(form, "reference"), back ? "F2-02" : "F2-01");
                                         addLine(form, "5110", "Jgld_debit", "20");
                                         // "+" is clicked with the mouse here.
                                         clickByMouse(form, "DBNavigator2", Button::Insert);
                                         if (back) {
                                             // A Tab to the debit and a Shift+Tab back leave the
                                             // account open and empty.
                                             pressKey(Qt::Key_Tab);
                                             pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
                                         } else {
                                             // A digit typed and erased leaves the editor open and
                                             // empty.
                                             kit::test::typeKeys("5");
                                             pressKey(Qt::Key_Backspace);
                                         }
                                         // The editor is open before F2 is pressed.
                                         ASSERT_NE(openCell(form), nullptr);
                                         pressKey(Qt::Key_F2); // the first account: 1010
                                         kit::test::showWindow(form);
                                         EXPECT_EQ(list.timesRun(), 1);
                                         EXPECT_EQ(cell(form, 0, "Jgld_account"), "5110");
                                         EXPECT_EQ(cell(form, 1, "Jgld_account"), "1010");
                                         EXPECT_EQ(grid(form)->currentIndex().row(), 1);
                                         EXPECT_EQ(focusedIn(form), "Jgld_account");
                                         tabToCell(form, "Jgld_credit");
                                         kit::test::typeKeys("20");
                                         click(form, "DBNavigator1", Button::Post);
                                     }),
                      1);
        EXPECT_EQ(texts(responder), std::vector<std::string>{});
    }
    // Both runs saved into the same company, so four accounts, two per entry, in the order typed.
    EXPECT_EQ(savedAccounts(), (std::vector<std::int64_t>{5110, 1010, 5110, 1010}));
}

// Help, like the other controls that skip the checks of the field being left, leaves the amount
// being typed as it is: the user comes back to it and goes on, or saves at once, and the amount is
// the line's. Only Cancel and Exit give it up.
TEST_F(Rn43FormTest, AnAmountBeingTypedOutlivesAVisitToHelp)
{
    for (const bool comesBack : {true, false}) {
        SCOPED_TRACE(comesBack ? "comes back to the amount" : "saves at once");
        ui::ScriptedResponder responder;
        // The answer to the help message.
        responder.thenButton(l10n::MsgButton::Ok);
        const std::string reference = comesBack ? "HELP-01" : "HELP-02";
        ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                     [&](QWidget* form) {
                                         click(form, "DBNavigator1", Button::Insert);
                                         typeInto(child<QWidget>(form, "reference"), QString::fromStdString(reference));
                                         addLine(form, "1010", "Jgld_credit", "25");
                                         clickByMouse(form, "DBNavigator2", Button::Insert);
                                         kit::test::typeKeys("5010");
                                         tabToCell(form, "Jgld_debit");
                                         kit::test::typeKeys("25");
                                         // Help is clicked with the mouse while the debit's "25"
                                         // is still open.
                                         QTest::mouseClick(child<QPushButton>(form, "Help_btn"), Qt::LeftButton);
                                         settle();
                                         kit::test::showWindow(form);
                                         if (comesBack) {
                                             clickCell(form, 1, "Jgld_debit");
                                             QLineEdit* open = openCell(form);
                                             ASSERT_NE(open, nullptr);
                                             // The typed text outlived the visit to Help.
                                             EXPECT_EQ(open->text(), "25");
                                             pressKey(Qt::Key_Tab);
                                             EXPECT_EQ(cell(form, 1, "Jgld_debit"), "25.00");
                                         }
                                         // When comesBack is false, the amount is still open and
                                         // the save stores it.
                                         clickByMouse(form, "DBNavigator1", Button::Post);
                                     }),
                      1);
        ASSERT_EQ(responder.requests().size(), 1u);
        EXPECT_TRUE(responder.requests()[0].text.startsWith("Help is not available"));
        // Each run's lines in the order typed, the credit line first.
        EXPECT_EQ(savedAmounts(reference), (std::vector<std::string>{"1010 0.0000 25.0000", "5010 25.0000 0.0000"}));
    }
}

// An entry of two lines typed while the server goes away: the lines, kept in the module's work
// table, outlive the session and the header stays as typed; a save while the server is away is
// refused with the entry kept on screen, and the save once it is back writes the entry with both
// lines. The connection ends, or the server restarts, between the two lines or just before the
// save, which is then made at once, without waiting for the module's watch.
TEST_F(Rn43FormTest, AnEntryOfTwoLinesTypedWhileTheServerWentAwayIsSavedWithBothLinesOnceItIsBack)
{
    // Needs a data server; skipped on local tables.
    if (!onServer())
        GTEST_SKIP() << "connections to a data server";
    enum class Loss { Ended, Stopped, Restarted };
    enum class When { BetweenTheLines, BeforeTheSave };
    struct Case {
        const char* what;
        Loss loss;
        When when;
        const char* reference;
    };
    const Case cases[] = {
        {"connection ended between the lines", Loss::Ended, When::BetweenTheLines, "LOST-1"},
        {"connection ended before the save", Loss::Ended, When::BeforeTheSave, "LOST-2"},
        {"server stopped at the save", Loss::Stopped, When::BeforeTheSave, "LOST-3"},
        {"server restarted between the lines", Loss::Restarted, When::BetweenTheLines, "LOST-4"},
        {"server restarted before the save", Loss::Restarted, When::BeforeTheSave, "LOST-5"},
    };
    const std::string offline = "The connection to the data server was lost. What you typed is kept: save again "
                                "once the server is back.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For Ended, the workstation's sessions are ended; for Restarted, a ServerOutage is ended
        // at once. Stopped instead keeps the server away through the first save below.
        const auto lose = [&] {
            if (c.loss == Loss::Ended)
                companydb::test::endWorkstationSessions();
            if (c.loss == Loss::Restarted)
                companydb::test::ServerOutage().end();
        };
        // What the screen must still hold: the reference, still open to typing, and both lines
        // with their amounts.
        const auto entryStays = [](QWidget* form, const char* reference) {
            EXPECT_TRUE(form->isVisible()) << "the module stays open";
            EXPECT_EQ(child<QLineEdit>(form, "reference")->text(), reference);
            EXPECT_TRUE(child<QWidget>(form, "reference")->isEnabled()) << "still being typed";
            ASSERT_EQ(grid(form)->model()->rowCount(), 2);
            EXPECT_EQ(cell(form, 0, "Jgld_account"), "5010");
            EXPECT_EQ(cell(form, 0, "Jgld_debit"), "250.00");
            EXPECT_EQ(cell(form, 1, "Jgld_account"), "1010");
            EXPECT_EQ(cell(form, 1, "Jgld_credit"), "250.00");
        };
        ui::ScriptedResponder responder;
        // Only the stopped server brings a message, answered once.
        if (c.loss == Loss::Stopped)
            responder.thenButton(l10n::MsgButton::Ok);
        ASSERT_EQ(runMaintenanceForm("rn43", "Trn43_frm",
                                     [&](QWidget* form) {
                                         click(form, "DBNavigator1", Button::Insert);
                                         type(form, "reference", c.reference);
                                         addLine(form, "5010", "Jgld_debit", "250.00");
                                         if (c.when == When::BetweenTheLines)
                                             lose();
                                         addLine(form, "1010", "Jgld_credit", "250.00");
                                         entryStays(form, c.reference);
                                         if (c.when == When::BeforeTheSave)
                                             lose();
                                         if (c.loss == Loss::Stopped) {
                                             // The server stays away while this object lives: the
                                             // first Post is refused and the entry stays on
                                             // screen.
                                             companydb::test::ServerOutage outage;
                                             clickByMouse(form, "DBNavigator1", Button::Post);
                                             entryStays(form, c.reference);
                                         }
                                         // The server is back, and this save goes through.
                                         clickByMouse(form, "DBNavigator1", Button::Post);
                                         // A saved entry's reference is no longer open to typing.
                                         EXPECT_FALSE(child<QWidget>(form, "reference")->isEnabled()) << "saved";
                                     }),
                      1);
        // The Stopped case shows only its offline message; the others save with no message at all.
        EXPECT_EQ(texts(responder), c.loss == Loss::Stopped ? std::vector<std::string>{offline}
                                                            : std::vector<std::string>{});
        const auto stored = headers();
        const auto saved = std::find_if(stored.begin(), stored.end(), [&](const RowValues& row) {
            return row.at("Jglh_reference").toText() == c.reference;
        });
        ASSERT_NE(saved, stored.end());
        EXPECT_EQ(saved->at("Jglh_tot_debit").toMoney(), money("250.00"));
        EXPECT_EQ(saved->at("Jglh_tot_credit").toMoney(), money("250.00"));
        EXPECT_EQ(savedAmounts(c.reference), (std::vector<std::string>{"5010 250.0000 0.0000", "1010 0.0000 250.0000"}));
    }
    // Five cases, five headers: no entry was written twice.
    EXPECT_EQ(headers().size(), std::size(cases)) << "each entry saved once";
}

} // namespace
} // namespace tamdesk::test
