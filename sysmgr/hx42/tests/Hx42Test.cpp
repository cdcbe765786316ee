// The parameters module driven through its loaded library: changes kept in the form until Accept,
// written onto the freshly read records so that another process's new invoice number stays, the
// checks before anything is written, and the tables made on demand.
#include "ModuleFixture.h"
#include "Typing.h"

#include "kit/TTamborelDBGrid.h"
#include "db/Database.h"
#include "db/Owner.h"
#include "l10n/Language.h"
#include "settings/Settings.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QAbstractItemView>
#include <QTest>
#include <QToolButton>

#include <array>

namespace tamdesk::sysmgr::test {
using namespace tamdesk::test;
namespace {

// Each test runs the hx42 module against the installation made in SetUp and then reads the stored
// rows back: `control()` for the ctrl record of company folder 1, `rows()` for any other table.
class Hx42Test : public ModuleFixture {
protected:
    // `ModuleFixture::SetUp` must run before `makeInstallation`, which lays out the company folder
    // and data root that the tests read back.
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
    }

    // Runs the module; `act` works in its form, which is cancelled afterwards if still open.
    bool runForm(const std::function<void(QWidget*)>& act)
    {
        // Records whether `act` itself closed the form, by an Accept that passed or by a Cancel
        // click. It is read before the fixture's own Cancel click below can close it.
        bool closedByAct = false;
        // The hook runs while `runModule` is showing the form, so `act` works on the live form and
        // its changes are stored by the time `runModule` returns.
        ui::WindowShownHook hook("Thx42_frm", [&](QWidget* form) {
            activate(form);
            act(form);
            closedByAct = !form->isVisible();
            // A form still open after `act` is cancelled so that `runModule` can return. Cancel
            // writes nothing, so this leaves the stored records as `act` left them.
            if (form->isVisible())
                child<QToolButton>(form, "nbCancel")->click();
        });
        runModule("hx42");
        // Exactly one parameters form is shown for each run of the module.
        EXPECT_EQ(hook.timesRun(), 1);
        return closedByAct;
    }

    // Runs the InvoicePeer helper as a separate process on company folder 1. It adds one to
    // `Ctrl_fa_invoice` while this form is open, which is the change Accept must preserve. A run
    // over 60 seconds or a nonzero exit fails the test, and a nonzero exit shows the peer's
    // output.
    void takeNextInvoiceNumberInAnotherProcess()
    {
        QProcess peer;
        peer.start(HX42_INVOICE_PEER, {QString::fromStdString(companyFolder(1).string())});
        ASSERT_TRUE(peer.waitForFinished(60000));
        ASSERT_EQ(peer.exitCode(), 0) << peer.readAll().toStdString();
    }

    // `setText` moves no focus, so the on-leaving checks never run and only Accept judges the
    // text.
    static void set(QWidget* form, const char* field, const QString& text)
    {
        child<QLineEdit>(form, field)->setText(text);
    }
    // `nbPost` is the Accept button.
    static void accept(QWidget* form) { child<QToolButton>(form, "nbPost")->click(); }

    // The single ctrl row of company folder 1 as stored, read afresh on each call.
    RowValues control() { return rows(companyFolder(1), "ctrl").at(0); }

    // The grid's column of the month names.
    static int monthColumn(QAbstractItemView* grid)
    {
        // The column is found by its English header. If it is not found, a failure is recorded and
        // column 1 is returned so the test can go on.
        for (int column = 0; column < grid->model()->columnCount(); ++column)
            if (grid->model()->headerData(column, Qt::Horizontal).toString() == "Month")
                return column;
        ADD_FAILURE() << "no Month column";
        return 1;
    }
};

// A month name reached by Tab, by Shift+Tab or by a click is replaced by what is typed, and Accept
// stores what the cell shows.
TEST_F(Hx42Test, AMonthNameReachedByAnyRouteIsReplacedByWhatIsTyped)
{
    enum class Route { Tab, ShiftTab, Click };
    // The routes run in this order and each one accepts. The Tab route therefore finds "December"
    // and stores "Dec", and the two later routes start from that "Dec".
    for (const Route route : {Route::Tab, Route::ShiftTab, Route::Click}) {
        EXPECT_TRUE(runForm([&](QWidget* form) {
            auto* grid = child<QAbstractItemView>(form, "DBGrid1");
            const int month = monthColumn(grid);
            const QModelIndex december = grid->model()->index(11, month);
            ASSERT_EQ(december.data().toString(), route == Route::Tab ? "December" : "Dec"); // the earlier route's
            grid->setFocus();
            if (route == Route::Tab) {
                // The Tab route starts on December's row, one column left of the month, so Tab
                // moves right into the month cell.
                grid->setCurrentIndex(grid->model()->index(11, month - 1));
                kit::test::pressKey(Qt::Key_Tab);
            } else if (route == Route::ShiftTab) {
                // The Shift+Tab route starts on the thirteenth row, in the column left of the
                // month. The assertion below requires that Shift+Tab lands back on December's
                // month cell in the row above.
                grid->setCurrentIndex(grid->model()->index(12, month - 1));
                kit::test::pressKey(Qt::Key_Tab, Qt::ShiftModifier);
            } else {
                // The first click makes the cell current and the second click opens it.
                const QPoint at = grid->visualRect(december).center();
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
                kit::test::settle();
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at); // a click in the current cell opens it
                kit::test::settle();
            }
            // Every route has to end on December's month cell before typing starts.
            ASSERT_EQ(grid->currentIndex(), december);
            // The typed "Dec" must replace the cell's text, not be appended to it: "DecemberDec"
            // would fail the check below.
            kit::test::typeKeys("Dec");
            kit::test::pressKey(Qt::Key_Return);
            EXPECT_EQ(december.data().toString(), "Dec");
            // Return has already committed the cell, so Accept stores what the cell shows.
            accept(form);
        }));
        // Row 11 is the twelfth period. It is checked after each route's run has closed.
        EXPECT_EQ(rows(companyFolder(1), "Periods").at(11).at("Period_mth").toText(), "Dec");
    }
}

// The month cell's list opens as the lists of other cells open: F2 on the cell or in it open, its
// ellipsis, a double click. It offers the months of the user's language; the month picked lands in
// the cell of the line it was opened from, and a list cancelled leaves the cell as it was.
TEST_F(Hx42Test, TheMonthListPutsThePickInItsLinesCell)
{
    enum class Route { F2, F2InTheOpenCell, Ellipsis, DoubleClick };
    struct Case {
        Route route;
        int language;
        Qt::Key answer;
        const char* lands; // what the cell of May shows afterwards
    };
    // Only the Escape case keeps "May". The pick at index 2 of the list lands as "March" in
    // English and "Mars" in French.
    const Case cases[] = {
        {Route::F2, l10n::English, Qt::Key_Return, "March"},
        {Route::F2InTheOpenCell, l10n::English, Qt::Key_Return, "March"},
        {Route::Ellipsis, l10n::English, Qt::Key_Return, "March"},
        {Route::DoubleClick, l10n::English, Qt::Key_Return, "March"},
        {Route::F2, l10n::French, Qt::Key_Return, "Mars"},
        {Route::F2, l10n::English, Qt::Key_Escape, "May"},
    };
    for (const Case& c : cases) {
        // The language is set before each run, and the form and the month list take it when they
        // open.
        link.Link_language = c.language;
        // A label of the route number and language code, added to failure messages.
        const std::string where = std::to_string(int(c.route)) + " " + std::to_string(c.language);
        QStringList offered;
        // The list's hook collects every month it offers, selects the third one and answers with
        // the case's key.
        ui::WindowShownHook list("MonthList", [&](QWidget* dialog) {
            auto* months = child<QAbstractItemView>(dialog, "Months_list");
            for (int row = 0; row < months->model()->rowCount(); ++row)
                offered << months->model()->index(row, 0).data().toString();
            months->setCurrentIndex(months->model()->index(2, 0));
            kit::test::showWindow(dialog);
            kit::test::pressKey(c.answer);
            if (dialog->isVisible())
                static_cast<QDialog*>(dialog)->reject(); // the keys went elsewhere: fail, not hang
        });
        runForm([&](QWidget* form) {
            auto* grid = child<QAbstractItemView>(form, "DBGrid1");
            auto* periods = static_cast<kit::TTamborelDBGrid*>(grid);
            int month = 0;
            // The month column is located by its field name, not by the English header
            // `monthColumn` looks for, because this test also runs in French.
            while (periods->fieldName(month) != "Period_mth")
                ++month;
            // Row 4 is May's line.
            const QModelIndex may = grid->model()->index(4, month);
            grid->setFocus();
            grid->setCurrentIndex(may);
            const QPoint at = grid->visualRect(may).center();
            switch (c.route) {
            case Route::F2: kit::test::pressKey(Qt::Key_F2); break;
            case Route::F2InTheOpenCell:
                // Typing "x" opens the cell's editor, so F2 reaches the cell while it is already
                // open. The pick must then replace the "x".
                kit::test::typeKeys("x");
                kit::test::pressKey(Qt::Key_F2);
                break;
            case Route::Ellipsis: {
                // An empty rectangle means the cell shows no ellipsis to click.
                const QRect button = periods->editButtonRect(may);
                ASSERT_FALSE(button.isEmpty()) << where;
                kit::test::click(grid->viewport(), button.center());
                break;
            }
            case Route::DoubleClick: kit::test::doubleClick(grid->viewport(), at); break;
            }
            kit::test::settle();
            // Each route opens the list exactly once, and the pick stays on May's line.
            EXPECT_EQ(list.timesRun(), 1) << where;
            EXPECT_EQ(grid->currentIndex(), may) << where;
            EXPECT_EQ(may.data().toString().toStdString(), c.route == Route::F2InTheOpenCell && c.answer == Qt::Key_Escape ? "x" : c.lands) << where;
        });
        // All twelve months are offered, starting with January in the user's language.
        ASSERT_EQ(offered.size(), 12) << where;
        EXPECT_EQ(offered.front(), c.language == l10n::French ? "Janvier" : "January") << where;
    }
}

// A single Accept writes to four stores: the ctrl record and Periods table of the company folder,
// the comp table of the data root, and the date-format setting. The second run then shows the
// stored values back in the form.
TEST_F(Hx42Test, AcceptedChangesReachTheTablesSettingsAndTheNextCall)
{
    EXPECT_TRUE(runForm([](QWidget* form) {
        set(form, "Ctrl_ar_accnt", "1020");
        child<QComboBox>(form, "DateFmt_combo")->setCurrentText("yyyy/mm/dd");
        auto* grid = child<QAbstractItemView>(form, "DBGrid1");
        grid->setFocus();
        // Row 12 is the thirteenth period, which gets a name typed into its month cell.
        grid->setCurrentIndex(grid->model()->index(12, monthColumn(grid)));
        kit::test::typeKeys("Ajustements");
        kit::test::pressKey(Qt::Key_Return);
        set(form, "Comp_Ret_Earn_accnt", "3000");
        accept(form);
    }));
    EXPECT_EQ(control().at("Ctrl_ar_accnt").toInt(), 1020);
    EXPECT_EQ(rows(companyFolder(1), "Periods").at(12).at("Period_mth").toText(), "Ajustements");
    // The comp table is read from the data root, not from the company folder.
    EXPECT_EQ(rows(dataRoot(), "comp").at(0).at("Comp_Ret_Earn_accnt").toInt(), 3000);
    EXPECT_EQ(settings::read(settings::keys::DateFmt), "yyyy/mm/dd");

    // The second run only reads and is cancelled by the fixture.
    runForm([](QWidget* form) {
        EXPECT_EQ(child<QLineEdit>(form, "Ctrl_ar_accnt")->text(), "1020");
        EXPECT_EQ(child<QComboBox>(form, "DateFmt_combo")->currentText(), "yyyy/mm/dd");
    });
}

// The form changes only `Ctrl_ar_accnt`. Because Accept writes just the changed fields onto the
// re-read record, the peer's new invoice number survives next to it.
TEST_F(Hx42Test, AnotherProcessTakesTheNextInvoiceNumberWhileTheFormIsOpen)
{
    // Read before the form opens, so the expected invoice number is the stored one plus the peer's
    // one step.
    const auto before = control();
    EXPECT_TRUE(runForm([&](QWidget* form) {
        set(form, "Ctrl_ar_accnt", "1020");
        takeNextInvoiceNumberInAnotherProcess();
        accept(form);
    }));
    EXPECT_EQ(control().at("Ctrl_fa_invoice").toInt(), before.at("Ctrl_fa_invoice").toInt() + 1);
    EXPECT_EQ(control().at("Ctrl_ar_accnt").toInt(), 1020);
}

// The conflict names the field by its caption in the user's language.
TEST_F(Hx42Test, ChangingTheNumberAnotherProcessAdvancedShowsItsNumberAndWritesNothing)
{
    // Each language code comes with the caption of `Ctrl_fa_invoice` expected in the conflict
    // message.
    for (const auto& [language, caption] : {std::pair{10, "Last invoice number"}, {21062, "Dernier numéro de facture"}}) {
        link.Link_language = language;
        // The number the peer will store while the form is open.
        const std::int64_t taken = control().at("Ctrl_fa_invoice").toInt() + 1;
        const std::int64_t receivables = control().at("Ctrl_ar_accnt").toInt();
        ui::ScriptedResponder responder;
        // The single conflict message is answered with Ok.
        responder.thenButton(l10n::MsgButton::Ok);
        bool stayedOpen = false;
        QString shown;
        runForm([&](QWidget* form) {
            set(form, "Ctrl_fa_invoice", "500");
            set(form, "Ctrl_ar_accnt", "1020");
            takeNextInvoiceNumberInAnotherProcess();
            accept(form);
            stayedOpen = form->isVisible();
            shown = child<QLineEdit>(form, "Ctrl_fa_invoice")->text();
        });
        EXPECT_TRUE(stayedOpen);
        // After the refusal the edit shows the peer's number, not the typed 500.
        EXPECT_EQ(shown, QString::number(taken));
        ASSERT_EQ(responder.requests().size(), 1u);
        // The message ends with the field's caption and never names the field itself.
        EXPECT_TRUE(responder.requests()[0].text.endsWith(QString::fromUtf8(caption))) << responder.requests()[0].text.toStdString();
        EXPECT_FALSE(responder.requests()[0].text.contains("Ctrl_"));
        EXPECT_EQ(control().at("Ctrl_fa_invoice").toInt(), taken);
        EXPECT_EQ(control().at("Ctrl_ar_accnt").toInt(), receivables);
    }
}

// A text that is no number for its field is refused on leaving the field and again at Accept,
// with the form kept open and nothing written.
TEST_F(Hx42Test, TextsThatAreNoNumberAreRefusedOnLeavingAndAtAccept)
{
    struct Case {
        const char* field;
        const char* text;
        const char* message;
        int tab;
    };
    const Case cases[] = {
        {"Ctrl_fed_rate", "abc", "'abc' is not a valid number.", 0},
        {"Ctrl_fed_rate", "5%", "'5%' is not a valid number.", 0},
        {"Ctrl_fa_invoice", "1O5", "'1O5' is not a valid whole number.", 3},
    };
    ui::ScriptedResponder responder;
    const auto before = control();
    runForm([&](QWidget* form) {
        auto* pages = child<QTabWidget>(form, "PageControl1");
        for (const Case& c : cases) {
            auto* edit = child<QLineEdit>(form, c.field);
            // Each edit is restored after its case, so the next case and the final comparison
            // start from valid texts.
            const QString kept = edit->text();
            // Its tab is shown first so that the edit can take the typing and the focus.
            pages->setCurrentIndex(c.tab);
            const size_t asked = responder.requests().size();
            // Typed through the keyboard, so leaving the edit afterwards runs its on-leaving
            // check.
            typeInto(edit, c.text);
            child<QLineEdit>(form, "Ctrl_fa_order")->setFocus(); // leaving the field
            kit::test::settle(); // told once the focus is back, not from inside the move
            ASSERT_EQ(responder.requests().size(), asked + 1) << c.field;
            EXPECT_EQ(responder.requests().back().text, c.message);
            EXPECT_FALSE(responder.requests().back().duringFocusChange) << c.field;
            // The refusal gives the focus back to the edit that holds the bad text.
            EXPECT_TRUE(edit->hasFocus()) << c.field;
            // Switching to tab 1, which no case uses, makes Accept's jump back to the fault's tab
            // observable.
            pages->setCurrentIndex(1);
            accept(form);
            ASSERT_EQ(responder.requests().size(), asked + 2) << c.field;
            EXPECT_EQ(responder.requests().back().text, c.message);
            EXPECT_EQ(pages->currentIndex(), c.tab);
            EXPECT_TRUE(form->isVisible());
            edit->setText(kept);
        }
    });
    // None of the refused Accepts wrote anything to the ctrl record.
    EXPECT_EQ(control(), before);
}

TEST_F(Hx42Test, ChecksRefuseTheFirstFaultAndWriteNothing)
{
    struct Case {
        const char* field;
        const char* text;
        const char* message;
        int tab;
    };
    // Each case makes one field faulty with `setText`, so only Accept's checks see it. "0" and ""
    // both count as no discount account, and a leading blank still marks the A/R control account.
    const Case cases[] = {
        {"Ctrl_ap_disb_accnt2", "0", "Please enter a discount account.", 2},
        {"Ctrl_ap_disb_accnt2", "", "Please enter a discount account.", 2},
        {"Ctrl_periods", "14", "Please enter a valid period number.", 0},
        {"Ctrl_gl_period", "-1", "Please enter a valid period number.", 0},
        {"Ctrl_fa_period", "", "Please enter a valid period number.", 0},
        {"Ctrl_cr_accnt3", "1200", "Do not enter A/R control account here.", 1},
        {"Ctrl_cr_accnt5", " 1200", "Do not enter A/R control account here.", 1},
        {"Ctrl_ap_disb_accnt5", "2100", "Do not enter A/P control account here.", 2},
        {"Ctrl_sales_accnt1", "9999", "Invalid account number.", 1},
        {"Ctrl_pmt_accnt10", "12a", "Invalid account number.", 3},
        {"Comp_Ret_Earn_accnt", "9998", "Invalid account number.", 0},
    };
    ui::ScriptedResponder responder;
    const auto before = control();
    runForm([&](QWidget* form) {
        auto* pages = child<QTabWidget>(form, "PageControl1");
        for (const Case& c : cases) {
            auto* edit = child<QLineEdit>(form, c.field);
            const QString kept = edit->text();
            edit->setText(c.text);
            const size_t asked = responder.requests().size();
            accept(form);
            ASSERT_EQ(responder.requests().size(), asked + 1) << c.field;
            EXPECT_EQ(responder.requests().back().text, c.message) << c.field << " " << c.text;
            // Accept shows the tab of the faulty field.
            EXPECT_EQ(pages->currentIndex(), c.tab) << c.field;
            EXPECT_TRUE(form->isVisible());
            // Restoring the text leaves only the next case's field faulty.
            edit->setText(kept);
        }
        // Accepted: the A/R control account among the sales accounts, 0 to 13 in the periods, an
        // account typed with leading blanks.
        set(form, "Ctrl_sales_accnt2", "1200");
        set(form, "Ctrl_periods", "13");
        set(form, "Ctrl_fa_period", "0");
        set(form, "Ctrl_bank_accnt1", "  1020");
        // Once every value passes, Accept closes the form. The leading blanks of "  1020" are
        // dropped in the stored account.
        accept(form);
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_EQ(control().at("Ctrl_sales_accnt2").toInt(), 1200);
    EXPECT_EQ(control().at("Ctrl_periods").toInt(), 13);
    EXPECT_EQ(control().at("Ctrl_fa_period").toInt(), 0);
    EXPECT_EQ(control().at("Ctrl_bank_accnt1").toInt(), 1020);
    // The discount account was restored to its shown text, so it is stored as before.
    EXPECT_EQ(control().at("Ctrl_ap_disb_accnt2"), before.at("Ctrl_ap_disb_accnt2"));
}

TEST_F(Hx42Test, LeavingAPeriodFieldOutsideZeroToThirteenSaysSoAndKeepsTheFocus)
{
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        auto* period = child<QLineEdit>(form, "Ctrl_gl_period");
        // 14 and -1 are outside 0 to 13 and refused; 13 and 0 pass.
        for (const auto& [text, refused] : {std::pair{"14", true}, {"-1", true}, {"13", false}, {"0", false}}) {
            const size_t asked = responder.requests().size();
            typeInto(period, text);
            child<QLineEdit>(form, "Ctrl_fa_period")->setFocus();
            kit::test::settle(); // told once the focus is back, not from inside the move
            EXPECT_EQ(responder.requests().size(), asked + (refused ? 1 : 0)) << text;
            EXPECT_EQ(period->hasFocus(), refused) << text;
            // A refused period stays focused with all its text selected for retyping. An accepted
            // one is left with nothing selected.
            EXPECT_EQ(period->selectedText(), refused ? period->text() : QString()) << text;
        }
        // The message is shown once the focus move has finished, not during it.
        EXPECT_EQ(responder.requests().back().text, "Please enter a valid period number.");
        EXPECT_FALSE(responder.requests().back().duringFocusChange);
    });
}

TEST_F(Hx42Test, MissingPeriodAndChequeWordTablesAreMadeAndCancelWritesNothingElse)
{
    {
        // The database is opened in its own block so that it is closed before the module opens the
        // company.
        db::Owner owner;
        db::Database company(owner, companyFolder(1));
        company.open();
        company.catalogue().drop("Periods");
    }
    // The language under which the made Periods rows get the French month names checked below.
    link.Link_language = 21062;
    const auto before = control();
    EXPECT_TRUE(runForm([](QWidget* form) {
        // The cheque words show the text of the row made for this run.
        EXPECT_EQ(child<QLineEdit>(form, "Ctrl1_dollars")->text(), "Dollars");
        set(form, "Ctrl_ar_accnt", "1020");
        child<QToolButton>(form, "nbCancel")->click();
    }));
    // The tables made when the form opened survive the Cancel: 13 periods, the last one unnamed,
    // and one row of cheque words. The ctrl record keeps no trace of the cancelled change.
    const auto periods = rows(companyFolder(1), "Periods");
    ASSERT_EQ(periods.size(), 13u);
    EXPECT_EQ(periods[0].at("Period_mth").toText(), "Janvier");
    EXPECT_EQ(periods[11].at("Period_mth").toText(), "Decembre");
    EXPECT_EQ(periods[12].at("Period_mth").toText(), "");
    const auto words = rows(companyFolder(1), "ctrl1");
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].at("Ctrl1_cents").toText(), "Cents");
    EXPECT_EQ(control(), before);
}

TEST_F(Hx42Test, AccountListFillsTheAccountEdits)
{
    // The list of accounts: a search text chosen with Enter, or nothing when it is cancelled.
    QString search;
    // The account list either types the search and picks it with Enter, or is cancelled when no
    // search is set.
    ui::WindowShownHook pick("PickRowDialog", [&](QWidget* dialog) {
        if (!search.isEmpty()) {
            QTest::keyClicks(child<QLineEdit>(dialog, "Search_edit"), search);
            QTest::keyClick(child<QLineEdit>(dialog, "Search_edit"), Qt::Key_Return);
        }
        if (dialog->isVisible())
            child<QAbstractButton>(dialog, "Cancel_btn")->click();
    });
    runForm([&](QWidget* form) {
        search = "petty"; // Petty cash, 1020
        child<QToolButton>(form, "Ctrl_ar_accnt_btn")->click();
        EXPECT_EQ(child<QLineEdit>(form, "Ctrl_ar_accnt")->text(), "1020");
        search.clear();
        child<QToolButton>(form, "Ctrl_ap_accnt_btn")->click(); // cancelled: the edit keeps its account
        // A cancelled list leaves the edit's earlier account, 2100, in place.
        EXPECT_EQ(child<QLineEdit>(form, "Ctrl_ap_accnt")->text(), "2100");
        auto* bank = child<QLineEdit>(form, "Ctrl_bank_accnt1");
        activate(form); // back from the list
        bank->setFocus();
        QTest::keyClick(bank, Qt::Key_F2); // F2 writes what the list returned, 0 for nothing
        EXPECT_EQ(bank->text(), "0");
    });
    // Two lists were opened by buttons and one by F2.
    EXPECT_EQ(pick.timesRun(), 3);
}

TEST_F(Hx42Test, InternationalCaptionsInBothLanguagesHideTheHarmonizedRate)
{
    // The international wording is switched on before any run, for both languages.
    settings::write(settings::keys::Intl, "Y");
    struct Case {
        int language;
        const char* rate;
        const char* account;
        const char* cheque;
    };
    // The French rate caption ends with a blank and is compared exactly.
    for (const Case& c : {Case{10, "Tax 1 rate", "Tax 1 account", "Last check number"},
                          Case{21062, "Taux taxe 1 ", "Compte taxe 1", "Dernier numéro de chèque"}}) {
        link.Link_language = c.language;
        runForm([&](QWidget* form) {
            EXPECT_EQ(child<QLabel>(form, "Label_Ctrl_fed_rate")->text(), c.rate);
            EXPECT_EQ(child<QLabel>(form, "Label_Ctrl_fed_tax_accnt")->text(), c.account);
            EXPECT_EQ(child<QLabel>(form, "Label_Ctrl_ap_chqno1")->text(), c.cheque);
            // With the international wording on, the harmonized rate's edit is hidden and the
            // check box shows the stored setting.
            EXPECT_TRUE(child<QLineEdit>(form, "Ctrl_pro_rate2")->isHidden());
            EXPECT_TRUE(child<QCheckBox>(form, "Intl_check")->isChecked());
        });
    }
}

// The stored format is shown whatever its letter case, and stays as written when left chosen.
TEST_F(Hx42Test, DefaultDateFormatShowsItsItemAndIsNotRewritten)
{
    // The format is stored in capitals to show that it still selects its lower-case item.
    settings::write(settings::keys::DateFmt, "DD/MM/YYYY");
    EXPECT_TRUE(runForm([](QWidget* form) {
        EXPECT_EQ(child<QComboBox>(form, "DateFmt_combo")->currentText(), "dd/mm/yyyy");
        // Only the alignment is changed, so Accept writes "R" for the alignment and leaves the
        // format's text as written.
        child<QRadioButton>(form, "Right_radio")->setChecked(true);
        accept(form);
    }));
    EXPECT_EQ(settings::read(settings::keys::DateFmt), "DD/MM/YYYY");
    EXPECT_EQ(settings::read(settings::keys::CurrAlign), "R");
}

// Print, Post and Cancel show their glyphs and hints in both languages.
TEST_F(Hx42Test, PrintPostAndCancelShowTheirGlyphsAndHints)
{
    // Each language code comes with the three hints in the order of the button names below.
    for (const auto& [language, hints] :
         {std::pair{10, std::array<const char*, 3>{"Print Screen", "Accept changes and exit", "Cancel changes and exit"}},
          {21062, {"Imprimer l'écran", "Accepter les changements et quitter", "Annuler les changements et quitter"}}}) {
        link.Link_language = language;
        runForm([&](QWidget* form) {
            const char* names[] = {"Print_btn", "nbPost", "nbCancel"};
            for (int i = 0; i < 3; ++i) {
                auto* button = child<QAbstractButton>(form, names[i]);
                // Every one of the three buttons has a glyph.
                EXPECT_FALSE(button->icon().isNull()) << names[i];
                EXPECT_EQ(button->toolTip(), QString::fromUtf8(hints[size_t(i)])) << names[i];
            }
        });
    }
}

} // namespace
} // namespace tamdesk::sysmgr::test
