// The clients' terms, started through the loader by their entry name: an empty table opens
// browsing and takes its first terms by Insert, a table with terms opens the first for editing,
// typing puts the terms shown in edit, and terms that clients use are deleted all the same, after
// which the client file refuses them.
#include "ModuleFixture.h"

#include "arap/files/ClientReferences.h"
#include "Typing.h"
#include "outside/dwtrisp/dwtrisp.h"

#include "db/Database.h"
#include "db/Owner.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <dlfcn.h>

namespace tamdesk::arap::test {
using namespace tamdesk::test;
namespace {

// Each test starts from a fresh installation and runs the terms module through its loader entry,
// acting on the form from a hook on its window.
class TermsForm : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        makeInstallation();
    }

    // Runs `act` on the terms form once it is shown and activated, then exits the form if `act`
    // left it open, so the loader returns. The count returned is how many times the form was
    // shown, which each test expects to be 1.
    int runTerms(const std::function<void(QWidget*)>& act)
    {
        ui::WindowShownHook hook("Tdwpelts_frm", [&](QWidget* form) {
            activate(form);
            act(form);
            // A form that `act` already closed is not clicked again.
            if (form->isVisible())
                child<QPushButton>(form, "Exit_btn")->click();
        });
        const kit::LaunchResult result = kit::ModuleLoader(moduleFolder).runEntry("dwpelts", "Ar_Terms", link);
        // The status is only expected, not asserted, so a failed launch still returns the hook
        // count for the caller's own check.
        EXPECT_EQ(result.status, kit::LaunchResult::Status::Done) << result.message;
        return hook.timesRun();
    }

    // Empties the terms table in the data root under a write lock, so each test starts from the
    // rows it inserts itself.
    void emptyTerms() const
    {
        db::Owner owner;
        db::Database database(owner, dataRoot());
        database.open();
        database.lockTableWrite("dwpelts");
        database.catalogue().empty("dwpelts");
        database.unlockTableWrite("dwpelts");
    }

    // The terms codes in the order `rows` returns them; tests compare whole vectors, so that order
    // is part of what they check.
    std::vector<int> termCodes() const
    {
        std::vector<int> codes;
        for (const RowValues& row : rows(dataRoot(), "dwpelts"))
            codes.push_back(static_cast<int>(row.at("Dwpelts_code").toInt()));
        return codes;
    }
};

// A form is taken to be editing or inserting while its Post button is enabled.
bool editing(QWidget* form)
{
    return child<QToolButton>(form, "nbPost")->isEnabled();
}

// The terms codes the client file's list offers; the list is cancelled, which gives 0.
QStringList offeredTerms(const kit::TLinkSection& link)
{
    // The client file's terms lookup is called straight from its shared library, found by its
    // exported name.
    void* library = ::dlopen((kit::ModuleLoader::programFolder() / "dwtrisp.so").c_str(), RTLD_NOW);
    EXPECT_NE(library, nullptr);
    const auto lookup = reinterpret_cast<decltype(&ArGet_Terms)>(::dlsym(library, "ArGet_Terms"));
    EXPECT_NE(lookup, nullptr);
    QStringList offered;
    // The pick dialog's first column is read for every row before the dialog is cancelled.
    ui::WindowShownHook pick("PickRowDialog", [&](QWidget* dialog) {
        const QAbstractItemModel* rows = child<QTableView>(dialog, "Rows_grid")->model();
        for (int row = 0; row < rows->rowCount(); ++row)
            offered << rows->index(row, 0).data().toString();
        QTest::mouseClick(child<QPushButton>(dialog, "Cancel_btn"), Qt::LeftButton);
    });
    // A missing symbol gives -1, which fails this expectation instead of calling through a null
    // pointer.
    EXPECT_EQ(lookup ? lookup(link) : -1, 0);
    return offered;
}

TEST_F(TermsForm, AnEmptyTableOpensBrowsingAndInsertAddsTheFirstTerms)
{
    emptyTerms();
    // The steps below rest on the form's keys: Return from the code goes to the description, and
    // Down goes from there to the days.
    ASSERT_EQ(runTerms([](QWidget* form) {
                  auto* code = child<QLineEdit>(form, "EditDwpelts_code");
                  EXPECT_FALSE(editing(form));
                  EXPECT_TRUE(code->text().isEmpty());
                  // With no terms, the form opens browsing with the focus already on the empty
                  // code.
                  EXPECT_EQ(QApplication::focusWidget(), code);
                  // Insert keeps the focus on the code, so typing goes there without a click.
                  navigate(form, "nbInsert");
                  EXPECT_EQ(QApplication::focusWidget(), code);
                  kit::test::typeKeys("7");
                  kit::test::pressKey(Qt::Key_Return);
                  kit::test::typeKeys("Net 7 days");
                  kit::test::pressKey(Qt::Key_Down);
                  kit::test::typeKeys("7");
                  navigate(form, "nbPost");
              }),
              1);
    // One row, with each typed value in its own field, shows that each key moved to the next edit.
    const std::vector<RowValues> stored = rows(dataRoot(), "dwpelts");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at("Dwpelts_code").toInt(), 7);
    EXPECT_EQ(stored[0].at("Dwpelts_desc").toText(), "Net 7 days");
    EXPECT_EQ(stored[0].at("Dwpelts_days").toInt(), 7);
}

TEST_F(TermsForm, TypingInAnEmptyTableStartsItsFirstTerms)
{
    emptyTerms();
    ASSERT_EQ(runTerms([](QWidget* form) {
                  // No Insert is pressed: the first key typed into the empty table starts new
                  // terms.
                  kit::test::typeKeys("9");
                  EXPECT_TRUE(editing(form));
                  type(form, "EditDwpelts_desc", "Net 9 days");
                  navigate(form, "nbPost");
              }),
              1);
    EXPECT_EQ(termCodes(), std::vector<int>{9});
}

TEST_F(TermsForm, TheFirstTermsOpenForEditingAndTypingReopensTheTermsShown)
{
    emptyTerms();
    // Two terms, so the form opens the first and Next has one more to reach.
    insertRow(dataRoot(), "dwpelts", {{"Dwpelts_code", 1}, {"Dwpelts_desc", "Net 30 days"}, {"Dwpelts_days", 30}});
    insertRow(dataRoot(), "dwpelts", {{"Dwpelts_code", 2}, {"Dwpelts_desc", "Net 15 days"}, {"Dwpelts_days", 15}});
    ASSERT_EQ(runTerms([](QWidget* form) {
                  int shown = 0;
                  // The navigator shows eight buttons, and Edit is not among them, since the edits
                  // are always open.
                  for (auto* button : child<QWidget>(form, "DBNavigator1")->findChildren<QToolButton*>())
                      shown += button->isVisibleTo(form) ? 1 : 0;
                  EXPECT_EQ(shown, 8);
                  EXPECT_FALSE(child<QToolButton>(form, "nbEdit")->isVisibleTo(form));
                  EXPECT_TRUE(editing(form));
                  EXPECT_EQ(child<QLineEdit>(form, "EditDwpelts_desc")->text(), "Net 30 days");
                  // Two Returns lead from the code past the description to the days. The stored
                  // 31, not 3031, shows that the typed digits take the place of the 30.
                  kit::test::pressKey(Qt::Key_Return);
                  kit::test::pressKey(Qt::Key_Return);
                  kit::test::typeKeys("31");
                  navigate(form, "nbPost");
                  // Post ends the edit; only typing puts the next terms shown back in edit.
                  EXPECT_FALSE(editing(form));
                  navigate(form, "nbNext");
                  type(form, "EditDwpelts_desc", "Net 14 days");
                  EXPECT_TRUE(editing(form));
                  navigate(form, "nbPost");
              }),
              1);
    const std::vector<RowValues> stored = rows(dataRoot(), "dwpelts");
    ASSERT_EQ(stored.size(), 2u);
    // Rows keep their order: the first is terms 1 and the second is terms 2.
    EXPECT_EQ(stored[0].at("Dwpelts_days").toInt(), 31);
    EXPECT_EQ(stored[1].at("Dwpelts_desc").toText(), "Net 14 days");
}

TEST_F(TermsForm, TermsThatAClientUsesAreDeletedAndNoLongerOfferedNorAccepted)
{
    emptyTerms();
    insertRow(dataRoot(), "dwpelts", {{"Dwpelts_code", 1}, {"Dwpelts_desc", "Net 30 days"}, {"Dwpelts_days", 30}});
    insertRow(dataRoot(), "dwpelts", {{"Dwpelts_code", 2}, {"Dwpelts_desc", "Net 15 days"}, {"Dwpelts_days", 15}});
    // A client of company 1 uses terms 1; the client is stored in the company folder, while the
    // terms live in the data root.
    insertRow(companyFolder(1), "cli", {{"Cli_code", "C1"}, {"Cli_name", "Client un"}, {"Cli_terms", 1}});
    // Before the delete, the client file's list offers both terms.
    ASSERT_EQ(offeredTerms(link), (QStringList{"1", "2"}));

    // One Ok answers the single dialog that the delete raises.
    ui::ScriptedResponder answers;
    answers.thenButton(l10n::MsgButton::Ok);
    ASSERT_EQ(runTerms([](QWidget* form) {
                  EXPECT_EQ(child<QLineEdit>(form, "EditDwpelts_code")->text(), "1");
                  // The first terms open in edit, so the edit is cancelled before Delete.
                  navigate(form, "nbCancel");
                  navigate(form, "nbDelete");
              }),
              1);
    // Exactly one dialog was asked: the one answered Ok.
    ASSERT_EQ(answers.requests().size(), 1u);
    EXPECT_EQ(termCodes(), std::vector<int>{2});
    // The client keeps its terms code: deleting terms does not touch the clients that use them.
    EXPECT_EQ(rows(companyFolder(1), "cli").at(0).at("Cli_terms").toInt(), 1);
    EXPECT_EQ(offeredTerms(link), QStringList{"2"});

    // The client file now refuses the client's terms as terms that do not exist.
    db::Owner owner;
    // The client checks read the client from the company and the terms from the data root.
    db::Database company(owner, companyFolder(1));
    db::Database root(owner, dataRoot());
    company.open();
    root.open();
    arap::ClientTables tables(company, root);
    // Deleted terms are refused as missing; the remaining terms pass with no refusal.
    EXPECT_EQ(arap::termsExit(tables, "1").refusal, arap::ClientMessage::TermMissing);
    EXPECT_EQ(arap::termsExit(tables, "2").refusal, std::nullopt);
}

TEST_F(TermsForm, WhatACodeCannotHoldOrAlreadyHasIsRefusedAndTheFormStaysOpen)
{
    emptyTerms();
    insertRow(dataRoot(), "dwpelts", {{"Dwpelts_code", 1}, {"Dwpelts_desc", "Net 30 days"}, {"Dwpelts_days", 30}});
    insertRow(dataRoot(), "dwpelts", {{"Dwpelts_code", 2}, {"Dwpelts_desc", "Net 15 days"}, {"Dwpelts_days", 15}});
    // The expected messages below are French texts, so the refusals follow the language set in the
    // link.
    link.Link_language = 21062;
    ui::ScriptedResponder answers;
    // Three Ok answers, one for each refusal the steps below raise, in this order.
    answers.thenButton(l10n::MsgButton::Ok).thenButton(l10n::MsgButton::Ok).thenButton(l10n::MsgButton::Ok);
    ASSERT_EQ(runTerms([](QWidget* form) {
                  // On terms 2, changing the code to 1 takes the code of terms 1, so Post is
                  // refused and the edit stays open.
                  navigate(form, "nbNext");
                  type(form, "EditDwpelts_code", "1");
                  navigate(form, "nbPost");
                  EXPECT_TRUE(editing(form));
                  navigate(form, "nbCancel");
                  // For new terms, letters typed into the integer code are refused on Return, and
                  // the focus stays on the code.
                  navigate(form, "nbInsert");
                  kit::test::typeKeys("ab");
                  kit::test::pressKey(Qt::Key_Return);
                  EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(form, "EditDwpelts_code"));
                  // New terms on code 1 are refused just like the changed code, and the form stays
                  // open in edit.
                  type(form, "EditDwpelts_code", "1");
                  type(form, "EditDwpelts_desc", "Doublon");
                  navigate(form, "nbPost");
                  EXPECT_TRUE(form->isVisible());
                  EXPECT_TRUE(editing(form));
              }),
              1);
    // The texts come in the order of the three refusals: duplicate, bad integer, duplicate.
    ASSERT_EQ(answers.requests().size(), 3u);
    EXPECT_EQ(answers.requests()[0].text, "Ce code de terme existe déjà.");
    EXPECT_EQ(answers.requests()[1].text, "« ab » n'est pas un nombre entier valide.");
    EXPECT_EQ(answers.requests()[2].text, "Ce code de terme existe déjà.");
    // Nothing was written: both codes remain and terms 1 keeps its description.
    EXPECT_EQ(termCodes(), (std::vector<int>{1, 2}));
    EXPECT_EQ(rows(dataRoot(), "dwpelts").at(0).at("Dwpelts_desc").toText(), "Net 30 days");
}

} // namespace
} // namespace tamdesk::arap::test
