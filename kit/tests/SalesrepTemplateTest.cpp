// The sample file of salesreps on the maintenance template, driven through its loaded library as a
// person drives it: a new salesrep typed in, the captions of both languages, and the deletion rule.
#include "ModuleFixture.h"
#include "Typing.h"

#include "kit/MaintenanceData.h"
#include "kit/ModuleInstance.h"

#include "l10n/Language.h"
#include "ui/DialogResponder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tamdesk::kit {
namespace {

using namespace tamdesk::test;

class SalesrepTemplate : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
        moduleFolder = KIT_TEST_MODULE_DIR;
        insertRow(companyFolder(1), "slsm", {{"Slsm_code", db::Value("S1")}, {"Slsm_nom", db::Value("Marie")}});
    }

    void runForm(const std::function<void(QWidget*)>& act)
    {
        EXPECT_EQ(runMaintenanceForm("kitslsm", "Tslsm_frm", act), 1);
    }

    // The salesreps after the installation's own house account.
    std::vector<std::string> codes()
    {
        std::vector<std::string> codes;
        for (const auto& row : rows(companyFolder(1), "slsm"))
            if (row.at("Slsm_code").toText() != "HOUSE")
                codes.push_back(row.at("Slsm_code").toText() + " " + row.at("Slsm_nom").toText());
        return codes;
    }
};

TEST_F(SalesrepTemplate, NewSalesrepTypedThenPostedIsWrittenAndTheNavigatorTakesTheFocus)
{
    runForm([](QWidget* form) {
        navigate(form, "nbInsert");
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "Edit_code");
        kit::test::typeKeys("S2");
        kit::test::pressKey(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "Edit_name");
        kit::test::typeKeys("Paul");
        navigate(form, "nbPost");
        auto* navigator = child<QWidget>(form, "DBNavigator1");
        EXPECT_TRUE(navigator->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == navigator);
        EXPECT_FALSE(child<QLineEdit>(form, "Edit_name")->isEnabled());
    });
    EXPECT_EQ(codes(), (std::vector<std::string>{"S1 Marie", "S2 Paul"}));
}

// After Edit the first field after the key has the focus with its whole text selected: what is
// typed replaces the name rather than being added to it.
TEST_F(SalesrepTemplate, EditSelectsTheFirstFieldSoThatTypingReplacesIt)
{
    runForm([](QWidget* form) {
        navigate(form, "nbEdit");
        auto* name = child<QLineEdit>(form, "Edit_name");
        ASSERT_EQ(QApplication::focusWidget(), name);
        EXPECT_FALSE(name->text().isEmpty());
        EXPECT_EQ(name->selectedText(), name->text());
        kit::test::typeKeys("Z");
        EXPECT_EQ(name->text(), "Z");
        navigate(form, "nbCancel");
    });
}

TEST_F(SalesrepTemplate, CaptionsFollowTheLanguage)
{
    struct Case {
        int language;
        const char* title;
        const char* name;
        const char* exit;
        const char* searchHint;
    };
    for (const Case& c : {Case{l10n::English, "Maintenance of salesreps", "Name", "Exit", "List of salesreps"},
                          Case{l10n::French, "Maintenance des vendeurs", "Nom", "Quitter", "Liste des vendeurs"}}) {
        link.Link_language = c.language;
        runForm([&](QWidget* form) {
            EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
            EXPECT_EQ(child<QLabel>(form, "Label_Edit_name")->text(), QString::fromUtf8(c.name));
            EXPECT_EQ(child<QPushButton>(form, "Exit_btn")->text(), QString::fromUtf8(c.exit));
            EXPECT_EQ(child<QPushButton>(form, "Search_btn")->toolTip(), QString::fromUtf8(c.searchHint));
        });
    }
}

struct Deletion {
    const char* what;
    int language;
    bool ofAClient;
    const char* refusal; // none: deleted
};

const Deletion deletions[] = {
    {"OfAClientEnglish", l10n::English, true, "A client has this salesrep.  The salesrep can not be deleted."},
    {"OfAClientFrench", l10n::French, true, "Un client a ce vendeur.  Le vendeur ne peut pas être détruit."},
    {"OfNoClient", l10n::English, false, nullptr},
};

class SalesrepDeletion : public SalesrepTemplate, public ::testing::WithParamInterface<Deletion> {};

TEST_P(SalesrepDeletion, IsRefusedOnlyForASalesrepOfAClient)
{
    const Deletion& c = GetParam();
    insertRow(companyFolder(1), "slsm", {{"Slsm_code", db::Value("S9")}, {"Slsm_nom", db::Value("Zoé")}});
    insertRow(companyFolder(1), "cli", {{"Cli_code", db::Value("C9")}, {"Cli_salesrep", db::Value(c.ofAClient ? "S9" : "S1x")}});
    link.Link_language = c.language;
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    runForm([](QWidget* form) {
        navigate(form, "nbLast");
        ASSERT_EQ(child<QLineEdit>(form, "Edit_code")->text(), "S9");
        navigate(form, "nbDelete");
    });
    ASSERT_EQ(responder.requests().size(), c.refusal ? 2u : 1u); // the confirmation, then the refusal
    if (c.refusal) {
        EXPECT_EQ(responder.requests()[1].text, QString::fromUtf8(c.refusal));
    }
    const std::vector<std::string> left = c.refusal ? std::vector<std::string>{"S1 Marie", "S9 Zoé"}
                                                    : std::vector<std::string>{"S1 Marie"};
    EXPECT_EQ(codes(), left);
}

INSTANTIATE_TEST_SUITE_P(Kit, SalesrepDeletion, ::testing::ValuesIn(deletions),
                         [](const auto& info) { return std::string(info.param.what); });

// A file of the data root: its cursors open there in the order of the index asked for (by name,
// where the primary key would put company 1 first), its read cursors beside them, the company's
// database stays shut, and everything closes together.
TEST_F(SalesrepTemplate, DataRootFileOpensThereInItsIndexOrderWithItsReadCursors)
{
    insertRow(dataRoot(), "comp", {{"Comp_Code", db::Value(2)}, {"Comp_Name", db::Value("Alpha")}});
    ModuleInstance module(link);
    TMaintenanceData data(module, "comp",
                          {.storage = TMaintenanceData::Storage::DataRoot, .indexName = "compname", .readTables = {"user"}});
    data.open();
    EXPECT_FALSE(data.company.isOpen());
    EXPECT_EQ(&data.table.database(), &data.dataRoot);
    data.table.first();
    EXPECT_EQ(data.table.field("Comp_Code").asInteger(), 2);
    EXPECT_TRUE(data.keyLookup.findKey({db::Value("Test company")}));
    EXPECT_EQ(data.keyLookup.field("Comp_Code").asInteger(), 1);
    ASSERT_EQ(data.reads.size(), 1u);
    EXPECT_EQ(&data.reads.front().database(), &data.dataRoot);
    EXPECT_EQ(data.reads.front().field("User_code").asText(), "ADMIN");
    data.close();
    EXPECT_FALSE(data.table.isOpen() || data.keyLookup.isOpen() || data.reads.front().isOpen());
    EXPECT_FALSE(data.dataRoot.isOpen());
}

} // namespace
} // namespace tamdesk::kit
