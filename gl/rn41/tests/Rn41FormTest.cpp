// The chart of accounts driven through its loaded library, in both languages: what a new account
// starts with, the numbers that are not saved, a typed number that exists, and every refused
// deletion.
#include "ModuleFixture.h"

#include "StandardNavigator.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Owner.h"
#include "l10n/Language.h"
#include "ui/DialogResponder.h"

#include "TableRows.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace tamdesk::gl::test {
namespace {

using namespace tamdesk::test;

// An account after every account of the default chart, so that Last shows it.
constexpr int TestAccount = 999999999;

// An account of the test company's chart.
void addAccount(const std::filesystem::path& company, int number, db::Money opening = {})
{
    // Glm_current14 is the opening column of the current set, so a nonzero value here gives the
    // account an opening balance that refuses its deletion.
    tamdesk::test::insertRow(company, "glm",
                             RowValues{{"Glm_account", db::Value(number)}, {"Glm_description", db::Value("Test account")},
                                       {"Glm_type", db::Value("Asset")}, {"Glm_current14", db::Value(opening)}});
}

// Sets one field of every row of a table, as another workstation's module would.
void setField(const std::filesystem::path& folder, const std::string& table, const std::string& field,
              const db::Value& value)
{
    // Opens its own owner and database on the folder, apart from the form's, so the change is made
    // outside the module under test.
    db::Owner owner;
    db::Database database(owner, folder);
    database.open();
    db::Dataset rows(database);
    rows.setTableName(table);
    rows.open();
    // Every row is edited and posted, so the value is there whichever row the module reads.
    for (rows.first(); !rows.eof(); rows.next()) {
        rows.edit();
        rows.field(field).setValue(value);
        rows.post();
    }
}

class Rn41Test : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        breaksBooksOnPurpose("lays out the balances and lines that refuse an account's deletion; posts nothing");
        makeInstallation();
    }

    void runForm(const std::function<void(QWidget*)>& act)
    {
        EXPECT_EQ(runMaintenanceForm("rn41", "Trn41_frm", act), 1);
    }

    std::optional<RowValues> account(int number)
    {
        // Reads the table from the company folder each time, so it sees whatever the form posted
        // or deleted.
        for (auto& row : rows(companyFolder(1), "glm"))
            if (row.at("Glm_account").toInt() == number)
                return row;
        return std::nullopt;
    }

    void addAccount(int number, db::Money opening = {}) { gl::test::addAccount(companyFolder(1), number, opening); }

    static QWidget* focused() { return QApplication::focusWidget(); }
};

TEST_F(Rn41Test, OpensBrowsingTheFirstAccountWithTheFocusOnTheNavigatorsFirstEnabledButton)
{
    runForm([&](QWidget* form) {
        auto* focus = qobject_cast<QToolButton*>(focused());
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName(), "nbNext"); // First and Prior are off on the first account
        EXPECT_TRUE(child<QWidget>(form, "DBNavigator1")->isAncestorOf(focus));
        // The form opens on the first account by number, 1010 in the installed chart.
        EXPECT_EQ(child<QLineEdit>(form, "Edit_account")->text(), "1010");
        // While browsing, the data fields stay disabled until Insert or Edit, but Search stays
        // enabled.
        for (const char* name : {"Edit_account", "Edit_desc", "DBComboBox1", "Edit_budget14", "Edit_ly13"})
            EXPECT_FALSE(child<QWidget>(form, name)->isEnabled()) << name;
        EXPECT_TRUE(child<QWidget>(form, "Search_btn")->isEnabled());
    });
}

// The chart shows the kit navigator's own hints, Refresh included, in both languages.
TEST_F(Rn41Test, TheNavigatorShowsTheKitsStandardHintsWithRefreshInBothLanguages)
{
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        runMaintenanceForm("rn41", "Trn41_frm", [&](QWidget* form) { expectStandardNavigator(form, language); });
    }
}

TEST_F(Rn41Test, NewAccountStartsWithTheFormsFirstTypeAndZeroInEveryColumn)
{
    struct Case {
        int language;
        int number;
        const char* type;
    };
    // Each language uses its own number, because inserting an existing number edits that account
    // instead of adding one.
    for (const Case c : {Case{l10n::English, 1505, "Asset"}, Case{l10n::French, 1506, "Actif"}}) {
        link.Link_language = c.language;
        runForm([&](QWidget* form) {
            navigate(form, "nbInsert");
            EXPECT_EQ(focused(), child<QWidget>(form, "Edit_account"));
            EXPECT_EQ(child<QComboBox>(form, "DBComboBox1")->currentText(), c.type);
            // Edit_budget14 is the opening budget, already 0 right after Insert.
            EXPECT_EQ(child<QLineEdit>(form, "Edit_budget14")->text(), "0");
            type(form, "Edit_account", QString::number(c.number));
            type(form, "Edit_desc", "Equipment");
            navigate(form, "nbPost");
        });
        const auto saved = account(c.number);
        ASSERT_TRUE(saved) << c.type;
        EXPECT_EQ(saved->at("Glm_type").toText(), c.type);
        // Every amount column of the saved row must be 0 and not null, including the current
        // columns the form never shows.
        for (const auto& [field, value] : *saved)
            if (field.starts_with("Glm_current") || field.starts_with("Glm_budget") || field.starts_with("Glm_ly")) {
                EXPECT_FALSE(value.isNull()) << field;
                EXPECT_EQ(value.toMoney(), db::Money()) << field;
            }
    }
}

TEST_F(Rn41Test, NumberThatIsEmptyOrBeginsWithZeroIsNotSavedAndNothingIsSaid)
{
    const size_t before = rows(companyFolder(1), "glm").size();
    // The responder records each message box, so an empty list afterward means nothing was said.
    ui::ScriptedResponder responder;
    // Each number leaves the form still inserting, with the focus back on the number.
    for (const char* number : {"0123", ""}) {
        runForm([&](QWidget* form) {
            navigate(form, "nbInsert");
            type(form, "Edit_account", number);
            type(form, "Edit_desc", "Petty cash 2");
            navigate(form, "nbPost");
            EXPECT_EQ(focused(), child<QWidget>(form, "Edit_account")) << number;
            EXPECT_TRUE(child<QLineEdit>(form, "Edit_account")->isEnabled()) << "still inserting";
        });
    }
    EXPECT_TRUE(responder.requests().empty());
    EXPECT_EQ(rows(companyFolder(1), "glm").size(), before);
    // 123 is what "0123" would have been stored as.
    EXPECT_FALSE(account(123));
}

TEST_F(Rn41Test, DescriptionAndANumberBeyond999999999AreAskedForInTheUsersLanguage)
{
    struct Case {
        int language;
        const char* number;
        const char* description;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {l10n::English, "1605", "", "Please enter a description.", "Edit_desc"},
        {l10n::French, "1605", "", "Entrez un description SVP.", "Edit_desc"},
        {l10n::English, "1000000000", "Too far", "The account number must be between 1 and 999999999.", "Edit_account"},
        {l10n::French, "1000000000", "Too far", "Le numéro de compte doit être entre 1 et 999999999.", "Edit_account"},
    };
    for (const Case& c : cases) {
        link.Link_language = c.language;
        ui::ScriptedResponder responder;
        runForm([&](QWidget* form) {
            navigate(form, "nbInsert");
            type(form, "Edit_account", c.number);
            type(form, "Edit_desc", c.description);
            navigate(form, "nbPost");
            EXPECT_EQ(focused(), child<QWidget>(form, c.focus)) << c.message;
        });
        // Exactly one message box is shown, in the language set in the link.
        ASSERT_EQ(responder.requests().size(), 1u) << c.message;
        EXPECT_EQ(responder.requests()[0].text, QString::fromUtf8(c.message));
        // Both numbers are checked in every case, so this also shows that no earlier case saved
        // either account.
        EXPECT_FALSE(account(1605));
        EXPECT_FALSE(account(1000000000));
    }
}

TEST_F(Rn41Test, TypingTheNumberOfAnExistingAccountEditsThatAccount)
{
    const size_t before = rows(companyFolder(1), "glm").size();
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        // 1020 already exists, so typing it moves to that account and leaves insert mode. That is
        // why the number field is disabled and Post saves an edit.
        type(form, "Edit_account", "1020");
        type(form, "Edit_desc", "Petty cash, head office");
        EXPECT_FALSE(child<QLineEdit>(form, "Edit_account")->isEnabled());
        navigate(form, "nbPost");
    });
    // The row count is unchanged, so the new description went to the existing account 1020.
    EXPECT_EQ(rows(companyFolder(1), "glm").size(), before);
    EXPECT_EQ(account(1020)->at("Glm_description").toText(), "Petty cash, head office");
}

// Each way the books can still name an account, with its message in both languages.
struct Books {
    std::filesystem::path company;
    std::filesystem::path root;
};
struct Refusal {
    const char* what;
    void (*arrange)(const Books&); // names TestAccount somewhere
    const char* english;
    const char* french;
};

const Refusal refusals[] = {
    {"PostedLine",
     [](const Books& books) {
         addAccount(books.company, TestAccount);
         // The line's amount is zero: a posted line refuses the deletion whatever it holds.
         tamdesk::test::insertRow(books.company, "gla",
                                  RowValues{{"Gla_accnt", db::Value(TestAccount)}, {"Gla_period", db::Value(3)},
                                            {"Gla_amount", db::Value(db::Money())}});
     },
     "There are transactions for this account.  The account can not be deleted.",
     "Il y a des transactions pour ce compte.  La fiche ne peut pas être détruite."},
    {"OpeningBalanceOfACent",
     [](const Books& books) { addAccount(books.company, TestAccount, db::Money::fromText("0.01")); },
     "This account has an openning balance.  The account can not be deleted.",
     "Ce compte a un solde d'ouverture.  La fiche ne peut pas être détruite."},
    {"UnpostedJournalLine",
     [](const Books& books) {
         addAccount(books.company, TestAccount);
         tamdesk::test::insertRow(books.company, "jgld",
                                  RowValues{{"Jgld_period", db::Value(1)}, {"Jgld_reference", db::Value("JE-1")},
                                            {"Jgld_account", db::Value(TestAccount)}});
     },
     "There are unposted journal entries for this account.  The account can not be deleted.",
     "Il y a des écritures de journal non reportées pour ce compte.  La fiche ne peut pas être détruite."},
    {"ControlRecordAccount",
     [](const Books& books) {
         addAccount(books.company, TestAccount);
         // Ctrl_bank_accnt3 is an integer field whose name contains "accnt", which is what
         // namedByControlRecord looks for.
         setField(books.company, "ctrl", "Ctrl_bank_accnt3", db::Value(TestAccount));
     },
     "This account is used in the company parameters.  The account can not be deleted.",
     "Ce compte est utilisé dans les paramètres de la compagnie.  La fiche ne peut pas être détruite."},
    {"RetainedEarningsAccount",
     [](const Books& books) {
         addAccount(books.company, TestAccount);
         // This is written in the data root, whose comp table the retained-earnings query reads,
         // and every company's row gets the value.
         setField(books.root, "comp", "Comp_Ret_Earn_accnt", db::Value(TestAccount));
     },
     "This account is the retained earnings account of the company.  The account can not be deleted.",
     "Ce compte est le compte de bénéfices non répartis de la compagnie.  La fiche ne peut pas être détruite."},
};

// Lets gtest print a case by its name.
void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.what;
}

class Rn41Deletion : public Rn41Test, public ::testing::WithParamInterface<std::tuple<Refusal, int>> {};

TEST_P(Rn41Deletion, IsRefusedWithItsMessage)
{
    const auto& [refusal, language] = GetParam();
    refusal.arrange({companyFolder(1), dataRoot()});
    link.Link_language = language;
    ui::ScriptedResponder responder;
    // Ok answers the deletion's confirmation, so the deletion goes on to its check.
    responder.thenButton(l10n::MsgButton::Ok);
    runForm([&](QWidget* form) {
        // TestAccount is the highest number possible, so Last lands on it.
        navigate(form, "nbLast");
        ASSERT_EQ(child<QLineEdit>(form, "Edit_account")->text(), QString::number(TestAccount));
        navigate(form, "nbDelete");
    });
    ASSERT_EQ(responder.requests().size(), 2u); // the confirmation, then the refusal
    EXPECT_EQ(responder.requests()[1].text, language == l10n::French ? refusal.french : refusal.english);
    // The refused account is still in the chart.
    EXPECT_TRUE(account(TestAccount));
}

// Five refusals in two languages make ten tests, each named by its case and language, for example
// "PostedLineFrench".
INSTANTIATE_TEST_SUITE_P(Rn41, Rn41Deletion,
                         ::testing::Combine(::testing::ValuesIn(refusals), ::testing::Values(l10n::English, l10n::French)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).what)
                                    + (std::get<1>(info.param) == l10n::French ? "French" : "English");
                         });

TEST_F(Rn41Test, AccountNobodyUsesIsDeletedOnceTheYearEndEmptiedItsLines)
{
    // The account has no lines, opening, journal line or control or company entry.
    addAccount(TestAccount);
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    runForm([&](QWidget* form) {
        navigate(form, "nbLast");
        navigate(form, "nbDelete");
    });
    // Only the confirmation is asked: no refusal follows.
    EXPECT_EQ(responder.requests().size(), 1u);
    EXPECT_FALSE(account(TestAccount));
}

} // namespace
} // namespace tamdesk::gl::test
