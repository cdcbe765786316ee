// The client file driven through its loaded library, in both languages: a new client's defaults
// and its price list, the checks before a client is written, the territory and terms lists, an
// existing code typed in a new record, a record held by another workstation, and the refusal to
// delete a client that has transaction rows.
#include "FileFormTesting.h"
#include "ServerOutage.h"
#include "ServerProbe.h"

#include "RecordHolderProcess.h"
#include "Typing.h"

#include "kit/DBNavigator.h"
#include "kit/FormParts.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "db/Value.h"
#include "l10n/Language.h"
#include "settings/Keys.h"
#include "settings/Settings.h"
#include "ui/Clock.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace tamdesk::ar::test {
namespace {

using namespace tamdesk::test;
using kit::test::settle;
using l10n::MsgButton;

// Every test has salesrep S1 in company 1, territory EST and terms 41 (45 days) and 42 (10 days)
// in the data root, and one client C1 on terms 41, 45 due days and price list 1.
class Dw41Test : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // When the base fixture skips the test, no installation or rows are made.
        if (IsSkipped())
            return;
        makeInstallation();
        insertRow(companyFolder(1), "slsm", RowValues{{"Slsm_code", db::Value("S1")}, {"Slsm_nom", db::Value("Rep")}});
        insertRow(dataRoot(), "dwmusk", RowValues{{"Dwmusk_code", db::Value("EST")}, {"Dwmusk_desc", db::Value("East")}});
        insertRow(dataRoot(), "dwpelts",
                  RowValues{{"Dwpelts_code", db::Value(41)}, {"Dwpelts_desc", db::Value("Net 45")},
                            {"Dwpelts_days", db::Value(45)}});
        insertRow(dataRoot(), "dwpelts",
                  RowValues{{"Dwpelts_code", db::Value(42)}, {"Dwpelts_desc", db::Value("Net 10")},
                            {"Dwpelts_days", db::Value(10)}});
        insertRow(companyFolder(1), "cli",
                  RowValues{{"Cli_code", db::Value("C1")}, {"Cli_name", db::Value("First client")},
                            {"Cli_salesrep", db::Value("S1")}, {"Cli_terms", db::Value(41)},
                            {"Cli_du_days", db::Value(45)}, {"Cli_postal_code", db::Value("H2X 1Y4")},
                            {"Cli_price_list", db::Value(1)}});
    }

    // Opens the dw41 library's Tdw41_frm and runs act on the form; the result is
    // runMaintenanceForm's.
    int runForm(const std::function<void(QWidget*)>& act) { return runMaintenanceForm("dw41", "Tdw41_frm", act); }

    // Reads the company's client rows anew on each call, so it sees what the form stored. It is
    // empty when no row has that code.
    std::optional<RowValues> client(const std::string& code) { return rowWith(rows(companyFolder(1), "cli"), "Cli_code", code); }

    // Lists 1 and 2 without a name: list 3 ("Export") is the first offered.
    void nameOnlyLists3And4()
    {
        // Opens company 1 outside any form and edits the first row of its ctrl table in place.
        db::Owner owner;
        db::Database company(owner, companyFolder(1));
        company.open();
        db::Dataset control(company);
        control.setTableName("ctrl");
        control.open();
        control.first();
        control.edit();
        // Lists 1, 2 and 5 lose their names, so the combo offers only Export and Staff, in that
        // order.
        control.field("Ctrl_pl_name1").setAsText("");
        control.field("Ctrl_pl_name2").setAsText("");
        control.field("Ctrl_pl_name3").setAsText("Export");
        control.field("Ctrl_pl_name4").setAsText("Staff");
        control.field("Ctrl_pl_name5").setAsText("");
        control.post();
    }

    // A new client with `code`, its salesrep, terms and postal code typed; the form stays on it.
    static void typeNewClient(QWidget* form, const char* code)
    {
        // Terms 42 are typed so that the stored due days must come out as 10.
        navigate(form, "nbInsert");
        typeShown(form, "Edit_account", code);
        typeShown(form, "Edit_name", "New client");
        typeShown(form, "Edit_postal", "J4B 5E2");
        typeShown(form, "Edit_salesrep", "S1");
        typeShown(form, "Edit_terms", "42");
    }

    static QWidget* focused() { return QApplication::focusWidget(); }
};

TEST_F(Dw41Test, OpensBrowsingWithTheFocusOnTheNavigatorAndEveryCaptionInBothLanguages)
{
    // The same checks run once in English and once in French.
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        runForm([&](QWidget* form) {
            auto* focus = qobject_cast<QToolButton*>(focused());
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->objectName(), "nbNext"); // First and Prior are off on the first client
            EXPECT_EQ(child<QLineEdit>(form, "Edit_account")->text(), "C1");
            // While browsing, the edits, the list button, the combo, the check box and the
            // comments are all disabled; only Search stays on.
            for (const char* name : {"Edit_account", "Edit_name", "Edit_salesrep", "Salesmen_btn", "ComboBox_price_list",
                                     "CheckBox_tax_fed", "Memo_comments", "Edit_ship_via"})
                EXPECT_FALSE(child<QWidget>(form, name)->isEnabled()) << name;
            EXPECT_TRUE(child<QWidget>(form, "Search_btn")->isEnabled());
            EXPECT_EQ(form->windowTitle(), language == l10n::French ? "Maintenance des clients" : "Maintenance of clients");
            auto* pages = child<QTabWidget>(form, "PageControl1");
            // The English caption keeps its trailing space, as the form sets it.
            EXPECT_EQ(pages->tabText(2), language == l10n::French ? "Commentaires" : "Comments ");
            for (int page = 0; page < pages->count(); ++page) {
                pages->setCurrentIndex(page);
                // One snapshot per page and language.
                snapshot(form, QStringLiteral("Tdw41_frm_%1_%2").arg(language).arg(page));
            }
        });
    }
}

TEST_F(Dw41Test, ANewClientOnList3WithLists1And2UnnamedIsStoredAndShownWithList3)
{
    nameOnlyLists3And4();
    // The clock is fixed so the created date can be compared, and it is released at the end.
    ui::Clock::set(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        // Each language writes its own code, since both rounds store into the same company.
        const char* code = language == l10n::French ? "C3" : "C2";
        runForm([&](QWidget* form) {
            typeNewClient(form, code);
            auto* lists = child<QComboBox>(form, "ComboBox_price_list");
            // Two named lists, so two items, with list 3 first.
            ASSERT_EQ(lists->count(), 2);
            EXPECT_EQ(lists->itemText(0), "Export");
            // The tax flag comes from keyExitDefaults, which runs once the code edit has been
            // left.
            EXPECT_TRUE(child<QCheckBox>(form, "CheckBox_tax_fed")->isChecked()) << "set when the code is left";
            lists->setFocus();
            QTest::keyClick(lists, Qt::Key_Home); // the first item, list 3, chosen as a user does
            settle();
            // Typed after the list is chosen, so both extras are marked changed when the post
            // copies them.
            typeShown(form, "Edit_ship_via", "Truck");
            navigate(form, "nbPost");
        });
        const auto saved = client(code);
        ASSERT_TRUE(saved) << code;
        // What is stored is list 3, not the combo's index 0.
        EXPECT_EQ(saved->at("Cli_price_list").toInt(), 3);
        // The days of terms 42, written by the post check.
        EXPECT_EQ(saved->at("Cli_du_days").toInt(), 10);
        EXPECT_TRUE(saved->at("Cli_tax_fed").toBool());
        EXPECT_TRUE(saved->at("Cli_tax_pro").toBool());
        EXPECT_EQ(saved->at("Cli_ship_via").toText(), "Truck");
        EXPECT_EQ(saved->at("Cli_date_created").toDate().toQDate(), QDate(2026, 12, 13));
        // A new client's figures are stored with values, none of them null.
        for (const char* number : {"Cli_credit_limit", "Cli_discount", "Cli_current_bal", "Cli_sales_ytd"})
            EXPECT_FALSE(saved->at(number).isNull()) << number;
        runForm([&](QWidget* form) {
            navigate(form, "nbLast");
            // nbLast shows the client just written: its code and its list's name must come back.
            EXPECT_EQ(child<QLineEdit>(form, "Edit_account")->text(), code);
            EXPECT_EQ(child<QComboBox>(form, "ComboBox_price_list")->currentText(), "Export");
            navigate(form, "nbFirst");
            EXPECT_EQ(child<QComboBox>(form, "ComboBox_price_list")->currentIndex(), -1) << "list 1 has no name";
        });
    }
    ui::Clock::release();
}

// One post attempt: the language, the international setting, the fields typed, and the message and
// focus expected, with a null message meaning the client is stored.
struct PostCase {
    const char* what;
    int language;
    bool international;
    std::vector<std::pair<const char*, const char*>> typed; // edit, text
    const char* message;                                     // nullptr: accepted
    const char* focus;
    bool noTerms = false; // the data root holds no terms: a new client keeps terms 0
};

// Runs ChecksTheClientBeforeItIsWritten once for each PostCase below.
class Dw41Post : public Dw41Test, public ::testing::WithParamInterface<PostCase> {};

TEST_P(Dw41Post, ChecksTheClientBeforeItIsWritten)
{
    const PostCase& c = GetParam();
    link.Link_language = c.language;
    // With international set, the postal code is not required, as NoPostalCodeInternational shows.
    settings::write(settings::keys::Intl, c.international ? "Y" : "N");
    // Every terms row is removed, so the new client keeps terms 0 and the post must refuse the
    // terms.
    if (c.noTerms)
        useDatabase(dataRoot(), [](db::Database& root) {
            db::Dataset terms(root);
            terms.setTableName("dwpelts");
            terms.open();
            while (!terms.isEmpty())
                terms.remove();
        });
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        typeShown(form, "Edit_account", "C5");
        typeShown(form, "Edit_name", "Fifth client");
        // Only the fields the case names are typed after the code and the name.
        for (const auto& [edit, text] : c.typed)
            typeShown(form, edit, text);
        navigate(form, "nbPost");
        if (c.message) {
            // A refused post puts the focus on the named control and keeps the new record open.
            EXPECT_EQ(focused(), child<QWidget>(form, c.focus)) << c.what;
            EXPECT_TRUE(child<QWidget>(form, "Edit_account")->isEnabled()) << "the new record stays open";
        }
    });
    if (!c.message) {
        // An accepted post asks nothing and stores C5.
        EXPECT_TRUE(responder.requests().empty()) << c.what;
        EXPECT_TRUE(client("C5")) << c.what;
        return;
    }
    // Each message must match, and there must be exactly one, so a second telling of the refusal
    // also fails.
    for (const auto& request : responder.requests())
        EXPECT_EQ(request.text, QString::fromUtf8(c.message)) << c.what;
    EXPECT_EQ(responder.requests().size(), 1u) << c.what;
    EXPECT_FALSE(client("C5")) << c.what;
}

// The three fields a sound client needs; each case leaves one out.
const std::pair<const char*, const char*> salesrep{"Edit_salesrep", "S1"}, terms{"Edit_terms", "41"},
    postal{"Edit_postal", "J4B 5E2"};

// The case's what becomes the test's name.
INSTANTIATE_TEST_SUITE_P(
    Dw41, Dw41Post,
    ::testing::Values(
        PostCase{"NoSalesrep", l10n::English, false, {terms, postal}, "Salesrep does not exist.", "Edit_salesrep"},
        PostCase{"NoSalesrepFrench", l10n::French, false, {terms, postal}, "Vendeur n'existe pas.", "Edit_salesrep"},
        PostCase{"NoTerms", l10n::English, false, {salesrep, postal}, "Term does not exist.", "Edit_terms", true},
        PostCase{"NoTermsFrench", l10n::French, false, {salesrep, postal}, "Le terme n'existe pas.", "Edit_terms", true},
        PostCase{"NoPostalCode", l10n::English, false, {salesrep, terms}, "Please enter a postal code.", "Edit_postal"},
        PostCase{"NoPostalCodeFrench", l10n::French, false, {salesrep, terms}, "Entrez une code postal SVP.", "Edit_postal"},
        PostCase{"NoPostalCodeInternational", l10n::English, true, {salesrep, terms}, nullptr, nullptr},
        PostCase{"Sound", l10n::French, false, {salesrep, terms, postal}, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

// A new client starts from the first terms, which its terms edit takes: passing through the terms
// says nothing, and the client is stored with those terms and their due days.
TEST_F(Dw41Test, ANewClientStartsFromTermsItsTermsEditTakes)
{
    // The terms with the lowest code, which is the one the test expects a new client to start
    // from.
    std::optional<RowValues> first;
    for (const RowValues& terms : rows(dataRoot(), "dwpelts"))
        if (!first || terms.at("Dwpelts_code").toInt() < first->at("Dwpelts_code").toInt())
            first = terms;
    ASSERT_TRUE(first);
    // Terms 0 would be taken as a code that does not exist and refused at once.
    ASSERT_NE(first->at("Dwpelts_code").toInt(), 0) << "no terms 0: a new client would start refused";
    const std::int64_t code = first->at("Dwpelts_code").toInt();
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        typeShown(form, "Edit_account", "C8");
        typeShown(form, "Edit_name", "Eighth client");
        typeShown(form, "Edit_postal", "J4B 5E2");
        typeShown(form, "Edit_salesrep", "S1");
        // Typing nothing into the terms edit leaves the code the new record got.
        typeShown(form, "Edit_terms", "");
        EXPECT_EQ(child<QLineEdit>(form, "Edit_terms")->text().toStdString(), std::to_string(code));
        // Tab leaves the terms edit, and the focus must move on with no refusal.
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_NE(focused(), child<QWidget>(form, "Edit_terms"));
        navigate(form, "nbPost");
    });
    // No message at all: the start terms pass both the leave check and the post check.
    EXPECT_TRUE(responder.requests().empty()) << responder.requests().front().text.toStdString();
    ASSERT_TRUE(client("C8"));
    EXPECT_EQ(client("C8")->at("Cli_terms").toInt(), code);
    // The due days stored are those of the start terms.
    EXPECT_EQ(client("C8")->at("Cli_du_days").toInt(), first->at("Dwpelts_days").toInt());
}

TEST_F(Dw41Test, AnUnknownSalesrepOrTerritoryIsRefusedAsItsEditIsLeft)
{
    struct Case {
        int language;
        const char* edit;
        const char* text;
        const char* message;
    };
    // A salesrep and a territory missing from their tables, and terms 7 that do not exist.
    const Case cases[] = {
        {l10n::English, "Edit_salesrep", "S9", "Salesrep does not exist."},
        {l10n::French, "Edit_terr", "WST", "La territoire n'existe pas."},
        {l10n::English, "Edit_terms", "7", "Term does not exist."},
    };
    for (const Case& c : cases) {
        link.Link_language = c.language;
        ui::ScriptedResponder responder;
        runForm([&](QWidget* form) {
            navigate(form, "nbEdit");
            typeShown(form, c.edit, c.text);
            // Typing into the credit limit leaves the edit under test, which runs its leave check.
            typeShown(form, "Edit_credit_limit", "500");
            settle();
            // The refusal sends the focus back to the edit that was left.
            EXPECT_EQ(focused(), child<QWidget>(form, c.edit)) << c.edit;
            // Cancel drops the record so that the next case starts from C1 unchanged.
            navigate(form, "nbCancel");
        });
        // A fresh responder per case, so each must have told exactly one message.
        ASSERT_EQ(responder.requests().size(), 1u) << c.edit;
        EXPECT_EQ(responder.requests()[0].text, QString::fromUtf8(c.message));
    }
}

// The refusal of a save is told once: the salesrep it puts the focus on may then be left for
// another page and its fields without the message coming back, and the record can be given up.
TEST_F(Dw41Test, ASaveRefusedForAnEmptySalesrepTellsItOnceAndLetsTheUserMove)
{
    link.Link_language = l10n::French;
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        auto* pages = child<QTabWidget>(form, "PageControl1");
        navigate(form, "nbInsert");
        typeShown(form, "Edit_account", "C6");
        typeShown(form, "Edit_name", "Sixth client");
        typeShown(form, "Edit_postal", "J4B 5E2");
        // No salesrep is typed, so the post refuses the salesrep.
        typeShown(form, "Edit_terms", "41");
        navigate(form, "nbPost");
        ASSERT_EQ(responder.requests().size(), 1u);
        EXPECT_EQ(focused(), child<QWidget>(form, "Edit_salesrep"));
        // The salesrep is on page 1, which the refusal brings forward.
        EXPECT_EQ(pages->currentIndex(), 1) << "the page of the salesrep";
        snapshot(form, "Tdw41_frm_refused_salesrep");
        // A click on the General tab; the refusal told at the post must not keep the user on page
        // 1.
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(0).center());
        settle();
        EXPECT_EQ(pages->currentIndex(), 0) << "the user is free to go to the General page";
        snapshot(form, "Tdw41_frm_general_after_refusal");
        // The name is clicked twice, so coming back to a field after leaving it brings no message
        // either.
        for (const char* field : {"Edit_name", "Edit_postal", "Edit_name"}) {
            QTest::mouseClick(child<QWidget>(form, field), Qt::LeftButton);
            settle();
            EXPECT_EQ(focused(), child<QWidget>(form, field));
        }
        navigate(form, "nbCancel");
        // After Cancel the form is browsing again, with the code edit off.
        EXPECT_EQ(child<QWidget>(form, "Edit_account")->isEnabled(), false) << "browsing again";
    });
    for (const auto& request : responder.requests())
        EXPECT_EQ(request.text, "Vendeur n'existe pas.");
    // The post's message is the only one, and C6 was never written.
    EXPECT_EQ(responder.requests().size(), 1u);
    EXPECT_FALSE(client("C6"));
}

// What the save told covers only the salesrep it refused: another salesrep typed there, or the
// salesrep of the next record, is checked as it is left again.
TEST_F(Dw41Test, ASalesrepRefusedBySaveIsCheckedAgainOnceChangedAndOnTheNextRecord)
{
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        // The salesrep typed, then left for the credit limit: told or not, and the focus back.
        const auto leaveSalesrep = [&](const char* text, size_t toldSoFar, const char* what) {
            typeShown(form, "Edit_salesrep", text);
            typeShown(form, "Edit_credit_limit", "500");
            settle();
            EXPECT_EQ(responder.requests().size(), toldSoFar) << what;
            EXPECT_EQ(focused(), child<QWidget>(form, "Edit_salesrep")) << what;
        };
        navigate(form, "nbInsert");
        typeShown(form, "Edit_account", "C6");
        typeShown(form, "Edit_postal", "J4B 5E2");
        typeShown(form, "Edit_terms", "41");
        navigate(form, "nbPost");
        ASSERT_EQ(responder.requests().size(), 1u) << "the save's";
        // A different unknown salesrep after the refused save is told again: the second message.
        leaveSalesrep("S9", 2, "another salesrep");
        navigate(form, "nbCancel");
        navigate(form, "nbInsert");
        typeShown(form, "Edit_account", "C7");
        // An empty salesrep on the next new record is refused as well: the third message.
        leaveSalesrep("", 3, "the next record's empty salesrep");
        navigate(form, "nbCancel");
    });
    // Every message told is the salesrep one.
    for (const auto& request : responder.requests())
        EXPECT_EQ(request.text, "Salesrep does not exist.");
}

// A salesrep refused as its page is left takes the focus back on its own page, where the user sees
// it: one message for each try to leave it.
TEST_F(Dw41Test, AnUnknownSalesrepLeftForAnotherPageBringsItsPageBack)
{
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        auto* pages = child<QTabWidget>(form, "PageControl1");
        navigate(form, "nbEdit");
        typeShown(form, "Edit_salesrep", "S9");
        // Leaving the unknown S9 by the General tab is refused: page 1 and the salesrep take the
        // focus back.
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(0).center());
        settle();
        EXPECT_EQ(pages->currentIndex(), 1);
        EXPECT_EQ(focused(), child<QWidget>(form, "Edit_salesrep"));
        ASSERT_EQ(responder.requests().size(), 1u);
        EXPECT_EQ(responder.requests()[0].text, "Salesrep does not exist.");
        // With the valid S1, the same tab click is let through and page 0 shows.
        typeShown(form, "Edit_salesrep", "S1");
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(0).center());
        settle();
        EXPECT_EQ(pages->currentIndex(), 0);
        navigate(form, "nbPost");
    });
    // Only the first try was refused, and the post stores S1.
    EXPECT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(client("C1")->at("Cli_salesrep").toText(), "S1");
}

TEST_F(Dw41Test, GoingToTheSalesmenListSkipsTheCheckAndTheListFillsTheSalesrep)
{
    ui::ScriptedResponder responder;
    // The salesmen list answers S1 whenever it is shown; timesShown counts the showings.
    ListAnswer chosen("S1");
    runForm([&](QWidget* form) {
        navigate(form, "nbEdit");
        typeShown(form, "Edit_salesrep", "S9");
        // The click gives the focus to the list button, a tag-13 control, so S9 is not checked as
        // it is left.
        QTest::mouseClick(child<QPushButton>(form, "Salesmen_btn"), Qt::LeftButton);
        settle();
        EXPECT_EQ(child<QLineEdit>(form, "Edit_salesrep")->text(), "S1");
        navigate(form, "nbPost");
    });
    EXPECT_EQ(chosen.timesShown(), 1);
    // No message at all, although S9 was typed before the list replaced it.
    EXPECT_TRUE(responder.requests().empty()) << "no check toward a list button";
    EXPECT_EQ(client("C1")->at("Cli_salesrep").toText(), "S1");
}

TEST_F(Dw41Test, ChangedTermsReplaceTheDueDaysEvenWhenOthersWereTyped)
{
    runForm([&](QWidget* form) {
        navigate(form, "nbEdit");
        typeShown(form, "Edit_terms", "42");
        // Days typed after the terms are still replaced at the post.
        typeShown(form, "Edit_du_days", "99");
        navigate(form, "nbPost");
    });
    EXPECT_EQ(client("C1")->at("Cli_terms").toInt(), 42);
    // 10, the days of terms 42, not the 99 typed.
    EXPECT_EQ(client("C1")->at("Cli_du_days").toInt(), 10);
}

TEST_F(Dw41Test, CancelledListsEmptyTheTerritoryAndSetTerms0WhichThePostRefuses)
{
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        // Each language gets its own client, with territory EST and terms 41 to be cleared by the
        // lists.
        insertRow(companyFolder(1), "cli",
                  RowValues{{"Cli_code", db::Value(language == l10n::French ? "T2" : "T1")},
                            {"Cli_salesrep", db::Value("S1")}, {"Cli_terr", db::Value("EST")},
                            {"Cli_terms", db::Value(41)}, {"Cli_postal_code", db::Value("H2X 1Y4")}});
        ui::ScriptedResponder responder;
        // Every list shown in this round answers with nothing, as if cancelled.
        ListAnswer cancelled("");
        runForm([&](QWidget* form) {
            // nbLast shows the client just inserted, ready for editing.
            navigate(form, "nbLast");
            navigate(form, "nbEdit");
            child<QPushButton>(form, "Territories_btn")->click();
            settle();
            // The cancelled territory list empties the territory, and the focus comes back to its
            // edit.
            EXPECT_EQ(child<QLineEdit>(form, "Edit_terr")->text(), "");
            EXPECT_EQ(form->focusWidget(), child<QWidget>(form, "Edit_terr"));
            child<QPushButton>(form, "Terms_btn")->click();
            settle();
            // The cancelled terms list sets terms 0.
            EXPECT_EQ(child<QLineEdit>(form, "Edit_terms")->text(), "0");
            EXPECT_EQ(form->focusWidget(), child<QWidget>(form, "Edit_terms"));
            navigate(form, "nbPost");
            // The post refuses terms 0, which the data root does not hold, and puts the focus on
            // the terms edit.
            EXPECT_EQ(form->focusWidget(), child<QWidget>(form, "Edit_terms"));
        });
        // The two lists were each shown once.
        EXPECT_EQ(cancelled.timesShown(), 2);
        // Only the terms are told: the empty territory passed.
        ASSERT_EQ(responder.requests().size(), 1u);
        EXPECT_EQ(responder.requests()[0].text, language == l10n::French ? "Le terme n'existe pas." : "Term does not exist.");
    }
}

TEST_F(Dw41Test, TheTerritoryListStoresTheChosenTerritory)
{
    // The territory list answers EST, which the post must store.
    ListAnswer chosen("EST");
    runForm([&](QWidget* form) {
        navigate(form, "nbEdit");
        child<QPushButton>(form, "Territories_btn")->click();
        settle();
        navigate(form, "nbPost");
    });
    EXPECT_EQ(client("C1")->at("Cli_terr").toText(), "EST");
}

// A note of three lines is never replaced by a key: a click puts the caret where the mouse is, and
// what is typed goes there.
TEST_F(Dw41Test, AClickIntoTheCommentsPutsTheCaretThereAndTheNoteIsKept)
{
    // Gives C1 a note of three lines, written directly in the company's table.
    useDatabase(companyFolder(1), [](db::Database& company) {
        db::Dataset clients(company);
        clients.setTableName("cli");
        clients.open();
        clients.first();
        clients.edit();
        clients.field("Cli_comments").setAsText("Pays on the first\nCall before noon\nNo deliveries on Friday");
        clients.post();
    });
    runForm([&](QWidget* form) {
        navigate(form, "nbEdit");
        auto* pages = child<QTabWidget>(form, "PageControl1");
        // Tab 2 is the Comments page.
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(2).center());
        settle();
        auto* memo = child<QPlainTextEdit>(form, "Memo_comments");
        // A click near the top-left corner of the memo puts the caret before the first character.
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(1, 3));
        settle();
        // One typed character is inserted where the caret is, not put in place of the note.
        kit::test::typeKeys(QStringLiteral("*"));
        navigate(form, "nbPost");
    });
    // The three lines survive, with the typed star in front.
    EXPECT_EQ(client("C1")->at("Cli_comments").toText(), "*Pays on the first\nCall before noon\nNo deliveries on Friday");
}

// The list buttons beside the salesrep, the territory and the terms are no tab stops: Tab goes on to
// the next field, and what is typed there is stored in it.
TEST_F(Dw41Test, TabFromAFieldWithAListButtonGoesToTheNextField)
{
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        navigate(form, "nbEdit");
        typeShown(form, "Edit_terr", "EST");
        // Tab from the territory lands on the terms, past the territory's list button.
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(focused(), child<QWidget>(form, "Edit_terms"));
        kit::test::typeKeys(QStringLiteral("42"));
        // Tab from the terms lands on the credit limit, past the terms' list button.
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(focused(), child<QWidget>(form, "Edit_credit_limit"));
        kit::test::typeKeys(QStringLiteral("750"));
        navigate(form, "nbPost");
    });
    // Neither typed value is refused.
    EXPECT_TRUE(responder.requests().empty()) << responder.requests().front().text.toStdString();
    EXPECT_EQ(client("C1")->at("Cli_terr").toText(), "EST");
    EXPECT_EQ(client("C1")->at("Cli_terms").toInt(), 42);
    EXPECT_EQ(client("C1")->at("Cli_credit_limit").toDouble(), 750.0);
}

TEST_F(Dw41Test, AnExistingCodeTypedInANewRecordEditsThatClient)
{
    // Row count before the run, to prove that no new client is added.
    const size_t before = rows(companyFolder(1), "cli").size();
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        typeShown(form, "Edit_account", "C1");
        // Return on the code of an existing client switches to editing it: the code edit goes off
        // and the focus moves to the name.
        kit::test::pressKey(Qt::Key_Return);
        EXPECT_FALSE(child<QLineEdit>(form, "Edit_account")->isEnabled());
        EXPECT_EQ(focused(), child<QWidget>(form, "Edit_name"));
        EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), "First client");
        typeShown(form, "Edit_name", "First client, renamed");
        navigate(form, "nbPost");
    });
    // Same number of rows: C1 was edited, not added again.
    EXPECT_EQ(rows(companyFolder(1), "cli").size(), before);
    EXPECT_EQ(client("C1")->at("Cli_name").toText(), "First client, renamed");
    // List 1 still has its name here, so the post stores its number unchanged.
    EXPECT_EQ(client("C1")->at("Cli_price_list").toInt(), 1) << "a list still named keeps its number";
}

TEST_F(Dw41Test, ADoubleClickOnTheCodeOfANewRecordDropsItAndShowsTheChosenClient)
{
    // The client list answers C1.
    ListAnswer chosen("C1");
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        auto* code = child<QLineEdit>(form, "Edit_account");
        typeInto(code, "C7");
        // A double-click on the code of the new record opens the client list, which drops the new
        // record for the chosen client.
        QTest::mouseDClick(code, Qt::LeftButton);
        settle();
        EXPECT_EQ(code->text(), "C1");
        EXPECT_FALSE(code->isEnabled()) << "browsing again";
        // Browsing again, with Insert available.
        EXPECT_TRUE(child<QWidget>(form, "nbInsert")->isEnabled());
    });
    EXPECT_EQ(chosen.timesShown(), 1);
    // The code typed into the dropped record was never written.
    EXPECT_FALSE(client("C7"));
}

TEST_F(Dw41Test, ARecordHeldElsewhereAsksAndRetrySucceedsOnceItIsReleased)
{
    // The other workstation is a separate process that opens only SQLite folders.
    if (onServer())
        GTEST_SKIP() << "the other workstation's program opens SQLite folders only";
    // Another workstation holds C1 with a changed name, not yet posted.
    kit::test::RecordHolder other(companyFolder(1), "cli", "C1", "Cli_name", "Other's name");
    // Answers the lock message by letting the holder post first and then choosing Retry.
    ActingResponder responder([&](const ui::DialogRequest&) {
        other.post();
        return MsgButton::Retry;
    });
    runForm([&](QWidget* form) {
        navigate(form, "nbEdit");
        // The lock is met on Edit; after Retry the edit shows the name the holder posted.
        EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), "Other's name");
        typeShown(form, "Edit_name", "Mine");
        navigate(form, "nbPost");
    });
    ASSERT_EQ(responder.requests.size(), 1u);
    // The only dialog is the lock message.
    EXPECT_EQ(responder.requests[0].text, "Record locked by another user.");
    // The name typed after the retry is the one stored.
    EXPECT_EQ(client("C1")->at("Cli_name").toText(), "Mine");
}

// The server ended this workstation's connection while it held the client in edit, and another
// workstation saved the client meanwhile: the save says so instead of writing over the other's, and
// what the user typed stays on screen.
TEST_F(Dw41Test, AClientSavedElsewhereWhileTheConnectionWasLostIsNotSavedOverAndTheTypingStays)
{
    // Needs a data server: the connection is ended from inside the server.
    if (!onServer())
        GTEST_SKIP() << "connections to a data server";
    ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
    runForm([&](QWidget* form) {
        navigate(form, "nbEdit");
        typeShown(form, "Edit_name", "Mine");
        // The connection that holds the client's lock, as the server lists its advisory locks: those
        // of this database alone, since other tests' databases number their tables and rows alike.
        const std::vector<std::string> ended = companydb::test::serverColumn(
            "SELECT pg_terminate_backend(l.pid, 10000)::text FROM pg_locks l JOIN public.tamdesk_lock_registry r "
            "ON l.classid::bigint = r.number WHERE r.schema_name = 'data1' AND l.locktype = 'advisory' "
            "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
            "AND l.objsubid = 2 AND l.objid::bigint = (SELECT __id FROM data1.cli WHERE cli_code = 'C1')");
        // Exactly one connection is ended: the one holding the lock on C1.
        ASSERT_EQ(ended, std::vector<std::string>{"true"});
        // Another workstation saves C1 while this one is cut off.
        kit::test::RecordHolder other(companyFolder(1), "cli", "C1", "Cli_name", "Other's name");
        other.post();
        // The post is refused: the module stays open, still in edit, with the typing on screen.
        navigate(form, "nbPost");
        EXPECT_TRUE(form->isVisible()) << "the module stays open";
        EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), "Mine");
        EXPECT_TRUE(child<QWidget>(form, "Edit_name")->isEnabled()) << "still in edit";
        navigate(form, "nbCancel");
    });
    ASSERT_EQ(responder.requests.size(), 1u);
    EXPECT_TRUE(responder.requests[0].text.startsWith("While the connection to the data server was lost, another "
                                                      "workstation took this record or changed it."))
        << responder.requests[0].text.toStdString();
    // The other workstation's name stays in the row.
    EXPECT_EQ(client("C1")->at("Cli_name").toText(), "Other's name");
}

// A clerk who saved a client once (its salesrep looked up and checked, a query of the session)
// meets each state the server can be in, with another workstation saving the client meanwhile or
// not: the module is never closed, a save while the server is away is refused with the typing kept,
// and the save once it is back goes through, unless the other workstation's save would be lost.
TEST_F(Dw41Test, AClientSavedOnceIsSavedAgainWhateverBecameOfTheServerAndNeverOverAnotherWorkstationsSave)
{
    if (!onServer())
        GTEST_SKIP() << "connections to a data server";
    // Ended while browsing, ended in edit, server stopped in edit, server restarted in edit.
    enum class Loss { EndedIdle, EndedInEdit, StoppedInEdit, RestartedInEdit };
    const QString offline = "The connection to the data server was lost. What you typed is kept: save again once "
                            "the server is back.";
    const QString taken = "While the connection to the data server was lost, another workstation took this record";
    struct Case {
        const char* what;
        Loss loss;
        bool otherSaves;
        std::vector<QString> told; // each message's beginning, in order
        const char* stored;
    };
    // Each case gives the beginnings of the messages in the order they are told, and the name the
    // row ends with.
    const Case cases[] = {
        {"connection ended while browsing", Loss::EndedIdle, false, {}, "Mine"},
        {"connection ended while browsing, another saved", Loss::EndedIdle, true, {}, "Mine"},
        {"connection ended in edit", Loss::EndedInEdit, false, {}, "Mine"},
        {"connection ended in edit, another saved", Loss::EndedInEdit, true, {taken}, "Other's name"},
        {"server stopped in edit", Loss::StoppedInEdit, false, {offline}, "Mine"},
        {"server stopped in edit, another saved once it was back", Loss::StoppedInEdit, true, {offline, taken},
         "Other's name"},
        {"server restarted in edit", Loss::RestartedInEdit, false, {}, "Mine"},
        {"server restarted in edit, another saved", Loss::RestartedInEdit, true, {taken}, "Other's name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActingResponder responder([](const ui::DialogRequest&) { return MsgButton::Ok; });
        // Holder of the other workstation's save, made only in the cases where it saves.
        std::optional<kit::test::RecordHolder> other;
        const auto otherSaves = [&] {
            if (!c.otherSaves)
                return;
            other.emplace(companyFolder(1), "cli", "C1", "Cli_name", "Other's name");
            other->post();
        };
        const auto typingStays = [&](QWidget* form) {
            EXPECT_TRUE(form->isVisible()) << "the module stays open";
            EXPECT_EQ(child<QLineEdit>(form, "Edit_name")->text(), "Mine");
            EXPECT_TRUE(child<QWidget>(form, "Edit_name")->isEnabled()) << "still in edit";
        };
        runForm([&](QWidget* form) {
            navigate(form, "nbEdit");
            // The first save looks up and checks the salesrep, so the session has already queried
            // the server.
            typeShown(form, "Edit_salesrep", "S1");
            typeShown(form, "Edit_name", "First");
            navigate(form, "nbPost");
            // The first save went through before anything is lost.
            ASSERT_EQ(client("C1")->at("Cli_name").toText(), "First");
            // Cut off while browsing: the next Edit must open the record again without any
            // message.
            if (c.loss == Loss::EndedIdle) {
                companydb::test::endWorkstationSessions();
                otherSaves();
            }
            navigate(form, "nbEdit");
            typeShown(form, "Edit_name", "Mine");
            // Cut off after the edit began and the typing is on screen.
            if (c.loss == Loss::EndedInEdit) {
                companydb::test::endWorkstationSessions();
                otherSaves();
            }
            // The save during the outage is refused with the offline message, and the typing is
            // kept. Once the outage ends, the other workstation saves.
            if (c.loss == Loss::StoppedInEdit) {
                companydb::test::ServerOutage outage;
                navigate(form, "nbPost");
                typingStays(form);
                outage.end();
                otherSaves();
            }
            if (c.loss == Loss::RestartedInEdit) {
                // An outage ended at once, as a restart of the server while in edit.
                companydb::test::ServerOutage().end();
                otherSaves();
            }
            navigate(form, "nbPost");
            // Where Mine is to be stored, the post must go through and leave edit; otherwise the
            // typing stays and the record is cancelled.
            if (c.stored == std::string("Mine")) {
                EXPECT_FALSE(child<QWidget>(form, "Edit_name")->isEnabled()) << "saved";
            } else {
                typingStays(form);
                navigate(form, "nbCancel");
            }
        });
        // The count of messages must match the case; the first one is shown when it does not.
        ASSERT_EQ(responder.requests.size(), c.told.size())
            << (responder.requests.empty() ? "" : responder.requests.front().text.toStdString());
        for (size_t i = 0; i < c.told.size(); ++i)
            EXPECT_TRUE(responder.requests[i].text.startsWith(c.told[i])) << responder.requests[i].text.toStdString();
        // The name in the row is the one the case expects.
        EXPECT_EQ(client("C1")->at("Cli_name").toText(), c.stored);
    }
}

TEST_F(Dw41Test, AnExistingCodeHeldElsewhereWaitsOrIsGivenUpWithTheModuleOpen)
{
    if (onServer())
        GTEST_SKIP() << "the other workstation's program opens SQLite folders only";
    ui::Clock::set(QDateTime(QDate(2026, 12, 13), QTime(9, 0))); // the waits pass at once
    // First the user keeps waiting while the holder posts; then the user gives up.
    for (const bool keepWaiting : {true, false}) {
        kit::test::RecordHolder other(companyFolder(1), "cli", "C1", "Cli_name", "Other's name");
        ActingResponder responder([&](const ui::DialogRequest&) {
            if (keepWaiting)
                other.post();
            // Yes keeps waiting, No gives up.
            return keepWaiting ? MsgButton::Yes : MsgButton::No;
        });
        runForm([&](QWidget* form) {
            navigate(form, "nbInsert");
            typeShown(form, "Edit_account", "C1");
            kit::test::pressKey(Qt::Key_Return);
            settle();
            EXPECT_TRUE(form->isVisible()) << "the module stays open";
            EXPECT_EQ(child<QLineEdit>(form, "Edit_account")->text(), "C1");
            EXPECT_FALSE(child<QWidget>(form, "Edit_account")->isEnabled());
            // Waiting ends in edit; giving up leaves the form browsing C1.
            EXPECT_EQ(child<QWidget>(form, "Edit_name")->isEnabled(), keepWaiting) << "editing, or browsing";
            if (keepWaiting) {
                typeShown(form, "Edit_name", "Mine");
                navigate(form, "nbPost");
            }
        });
        ASSERT_GE(responder.requests.size(), 1u);
        // The first question is the wait message.
        EXPECT_EQ(responder.requests[0].text, "This record is locked by another user. Keep waiting?");
        // Given up, nothing is written: the name stays as the first round posted it.
        EXPECT_EQ(client("C1")->at("Cli_name").toText(), "Mine");
    }
    ui::Clock::release();
}

TEST_F(Dw41Test, AClientWhoseRowsSumToZeroIsNotDeleted)
{
    // Two rows for C1 whose amounts cancel out.
    for (const auto& [type, amount] : {std::pair{"1", "100.00"}, std::pair{"2", "-100.00"}})
        insertRow(companyFolder(1), "car",
                  RowValues{{"Car_client", db::Value("C1")}, {"Car_invoice", db::Value("100")},
                            {"Car_ref", db::Value(std::string("R") + type)},
                            {"Car_date", db::Value(db::Date::fromQDate(QDate(2026, 3, 1)))},
                            {"Car_type", db::Value(type)}, {"Car_amount", db::Value(db::Money::fromText(amount))}});
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        ui::ScriptedResponder responder;
        // Ok answers the delete confirmation.
        responder.thenButton(MsgButton::Ok);
        runForm([&](QWidget* form) { navigate(form, "nbDelete"); });
        ASSERT_EQ(responder.requests().size(), 2u); // the confirmation, then the refusal
        EXPECT_EQ(responder.requests()[1].text,
                  language == l10n::French
                      ? "Il y a des transactions pour ce client.  La fiche ne peut pas être détruite."
                      : "There are outstanding transactions for this client.  The record can not be deleted.");
        // C1 is still there in both languages.
        EXPECT_TRUE(client("C1"));
    }
}

TEST_F(Dw41Test, AClientWithoutRowsIsDeleted)
{
    ui::ScriptedResponder responder;
    // With no rows of C1, the confirmed delete goes through.
    responder.thenButton(MsgButton::Ok);
    runForm([&](QWidget* form) { navigate(form, "nbDelete"); });
    EXPECT_FALSE(client("C1"));
}

TEST_F(Dw41Test, InternationalCaptionsReplaceTheCanadianOnes)
{
    // International captions are on for both languages.
    settings::write(settings::keys::Intl, "Y");
    struct Case {
        int language;
        const char* postal;
        const char* tax1;
        const char* nsf;
    };
    for (const Case c : {Case{l10n::English, "Zip code", "Charge tax 1", "Date last NSF check"},
                         Case{l10n::French, "Code postal", "Charger taxe 1", "Date dernier chèque NSF"}}) {
        link.Link_language = c.language;
        runForm([&](QWidget* form) {
            // The postal label also changes with the international setting: Zip code in English,
            // Code postal in French.
            EXPECT_EQ(kit::labelOf(form, "Edit_postal")->text(), c.postal);
            EXPECT_EQ(child<QCheckBox>(form, "CheckBox_tax_fed")->text(), c.tax1);
            EXPECT_EQ(kit::labelOf(form, "Edit_nsf_date")->text(), QString::fromUtf8(c.nsf));
            // Page 1 holds the tax and cheque captions that the snapshot shows.
            child<QTabWidget>(form, "PageControl1")->setCurrentIndex(1);
            snapshot(form, QStringLiteral("Tdw41_frm_intl_%1").arg(c.language));
        });
    }
}

} // namespace
} // namespace tamdesk::ar::test
