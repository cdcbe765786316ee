// The salesreps driven through their loaded library, in both languages: a new salesrep's zeros,
// the codes that are not written, an empty new code that keeps the focus, an existing code typed
// in a new record, the list with no detail level, and a deletion that clients do not prevent.
#include "FileFormTesting.h"

#include "Typing.h"

#include "kit/FormParts.h"

#include "db/Value.h"
#include "l10n/Language.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace tamdesk::ar::test {
namespace {

using namespace tamdesk::test;
using kit::test::settle;

// Each test starts from a fresh installation whose first company folder also holds salesrep S1.
class Dw42Test : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // A skipped fixture has no installation, so nothing more is set up.
        if (IsSkipped())
            return;
        makeInstallation();
        insertRow(companyFolder(1), "slsm", RowValues{{"Slsm_code", db::Value("S1")}, {"Slsm_nom", db::Value("Rep one")}});
    }

    // Loads the dw42 library and opens its Tdw42_frm; act receives the form while it is shown.
    int runForm(const std::function<void(QWidget*)>& act) { return runMaintenanceForm("dw42", "Tdw42_frm", act); }

    // Empty when no slsm row has that code, which lets the deletion test check for absence.
    std::optional<RowValues> salesrep(const std::string& code)
    {
        return rowWith(rows(companyFolder(1), "slsm"), "Slsm_code", code);
    }

    static QWidget* focused() { return QApplication::focusWidget(); }
};

// The form opens in browse state with the focus on an enabled tool button. The caption, the search
// tooltip and a field label are checked in each language, and the snapshot name carries the
// language number.
TEST_F(Dw42Test, OpensBrowsingWithEveryCaptionInBothLanguages)
{
    for (const int language : {l10n::English, l10n::French}) {
        link.Link_language = language;
        runForm([&](QWidget* form) {
            auto* focus = qobject_cast<QToolButton*>(focused());
            ASSERT_NE(focus, nullptr);
            EXPECT_TRUE(focus->isEnabled());
            EXPECT_EQ(form->windowTitle(), language == l10n::French ? "Maintenance des vendeurs" : "Maintenance of salesreps");
            EXPECT_EQ(child<QWidget>(form, "Search_btn")->toolTip(),
                      language == l10n::French ? "Liste des vendeurs" : "List of salesreps");
            EXPECT_EQ(kit::labelOf(form, "Annual_sales")->text(),
                      language == l10n::French ? QString("Ventes année") : QString("Annual sales "));
            snapshot(form, QStringLiteral("Tdw42_frm_%1").arg(language));
        });
    }
}

// The record is posted with only a code and a name.
TEST_F(Dw42Test, ANewSalesrepHasZeroFiguresAndRates)
{
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        type(form, "salesman_code", "S2");
        type(form, "salesman_name", "Rep two");
        navigate(form, "nbPost");
    });
    const auto saved = salesrep("S2");
    ASSERT_TRUE(saved);
    // Both rate fields are checked too, although the form shows neither of them.
    for (const char* field : {"Slsm_vente_cumul", "Slsm_vente_mois", "Slsm_dern_vente", "Slsm_taux1", "Slsm_taux5"}) {
        EXPECT_FALSE(saved->at(field).isNull()) << field;
        EXPECT_EQ(saved->at(field).toDouble(), 0.0) << field;
    }
}

// Insert state with emptyKeyKeepsFocus: moving the focus off an empty code is turned back to the
// code edit.
TEST_F(Dw42Test, AnEmptyNewCodeKeepsTheFocusAndACodeBeginningWithABlankIsNotWritten)
{
    ui::ScriptedResponder responder;
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        type(form, "salesman_code", "");
        child<QWidget>(form, "salesman_name")->setFocus();
        settle();
        EXPECT_EQ(focused(), child<QWidget>(form, "salesman_code")) << "an empty code keeps the focus";
        // The leading blank makes beforePost refuse the post. The focus returns to the code and
        // the form stays in insert state.
        type(form, "salesman_code", " S3");
        type(form, "salesman_name", "Blank first");
        navigate(form, "nbPost");
        EXPECT_EQ(focused(), child<QWidget>(form, "salesman_code"));
        EXPECT_TRUE(child<QWidget>(form, "salesman_name")->isEnabled()) << "still inserting";
    });
    // No message request reaches the responder, since refuse is given an empty message.
    EXPECT_TRUE(responder.requests().empty()) << "refused without a word";
    EXPECT_EQ(rows(companyFolder(1), "slsm").size(), 2u); // HOUSE and S1
}

// With retryKeyEdit, an existing code typed in a new record moves the focus to the name, and the
// post updates S1 instead of adding a row.
TEST_F(Dw42Test, AnExistingCodeTypedInANewRecordEditsThatSalesrep)
{
    runForm([&](QWidget* form) {
        navigate(form, "nbInsert");
        type(form, "salesman_code", "S1");
        kit::test::pressKey(Qt::Key_Return);
        EXPECT_EQ(focused(), child<QWidget>(form, "salesman_name"));
        type(form, "salesman_name", "Rep one, renamed");
        navigate(form, "nbPost");
    });
    EXPECT_EQ(salesrep("S1")->at("Slsm_nom").toText(), "Rep one, renamed");
    EXPECT_EQ(rows(companyFolder(1), "slsm").size(), 2u);
}

// ListAnswer makes the list return S1. Clicking Search_btn runs search, which shows that record
// and opens the list only once.
TEST_F(Dw42Test, TheListPositionsOnTheChosenSalesrep)
{
    ListAnswer chosen("S1");
    runForm([&](QWidget* form) {
        child<QPushButton>(form, "Search_btn")->click();
        settle();
        EXPECT_EQ(child<QLineEdit>(form, "salesman_code")->text(), "S1");
    });
    EXPECT_EQ(chosen.timesShown(), 1);
}

// Client C1 names S1. The responder answers Ok to the single confirmation, and the row is still
// deleted.
TEST_F(Dw42Test, ASalesrepThatClientsNameIsDeleted)
{
    insertRow(companyFolder(1), "cli", RowValues{{"Cli_code", db::Value("C1")}, {"Cli_salesrep", db::Value("S1")}});
    ui::ScriptedResponder responder;
    responder.thenButton(l10n::MsgButton::Ok);
    runForm([&](QWidget* form) {
        navigate(form, "nbLast");
        // The last record must be S1 before it is deleted.
        ASSERT_EQ(child<QLineEdit>(form, "salesman_code")->text(), "S1");
        navigate(form, "nbDelete");
    });
    EXPECT_EQ(responder.requests().size(), 1u);
    EXPECT_FALSE(salesrep("S1"));
}

} // namespace
} // namespace tamdesk::ar::test
