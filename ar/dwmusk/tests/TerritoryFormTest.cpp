// The territory libraries of receivables and payables, started through the loader by their entry
// names: territories shared by every company, a code typed twice becoming an edit of the first,
// the descriptions' lengths, and the keys and buttons of the form.
#include "ModuleFixture.h"

#include "RecordHolderProcess.h"
#include "Typing.h"
#include "outside/dwkresh/dwkresh.h"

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

// Names one territory library for the tests: its file and entry for the loader, its form and
// table, and the object names of its two edits. descLength is how many characters of a description
// the table keeps: 40 for clients, 30 for suppliers.
struct TerritoryLibrary {
    const char* library;
    const char* entry;
    const char* form;
    const char* table;
    const char* codeEdit;
    const char* descEdit;
    size_t descLength;
};

constexpr TerritoryLibrary clients{"dwmusk", "DwMuskitory", "Tdwmusk_frm", "dwmusk",
                                   "EditDwmusk_code", "EditDwmusk_desc", 40};
constexpr TerritoryLibrary suppliers{"kvmusk", "KvMuskitory", "Tkvmusk_frm", "kvmusk",
                                     "EditKvmusk_code", "EditKvmusk_desc", 30};

class TerritoryForm : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // Lays out the program and data folders the loader and the data-root tables are read from.
        makeInstallation();
    }

    // Starts `library` by `entry`; once `form` shows, `act` looks at it, then Exit closes it.
    int runEntry(const char* library, const char* entry, const char* form, const std::function<void(QWidget*)>& act,
                 kit::LaunchResult* result = nullptr)
    {
        ui::WindowShownHook hook(form, [&](QWidget* shown) {
            activate(shown);
            act(shown);
            if (shown->isVisible())
                child<QPushButton>(shown, "Exit_btn")->click();
        });
        // Loads `library` from moduleFolder and calls `entry` with the fixture's link. The result
        // is copied out only when the caller asked for it.
        const kit::LaunchResult ran = kit::ModuleLoader(moduleFolder).runEntry(library, entry, link);
        if (result)
            *result = ran;
        return hook.timesRun();
    }
    // Shortcut to runEntry with a library's own names.
    int runTerritories(const TerritoryLibrary& territories, const std::function<void(QWidget*)>& act)
    {
        return runEntry(territories.library, territories.entry, territories.form, act);
    }

    // A new territory typed and posted, leaving the code with Enter as a user does.
    static void addTerritory(QWidget* form, const TerritoryLibrary& territories, const QString& code,
                             const QString& description)
    {
        // Enter after the code matters: leaving the code is what looks it up among existing
        // territories, as AnExistingCodeTypedInANewTerritoryOpensThatTerritoryForItsDescription
        // shows.
        navigate(form, "nbInsert");
        type(form, territories.codeEdit, code);
        kit::test::pressKey(Qt::Key_Return);
        type(form, territories.descEdit, description);
        navigate(form, "nbPost");
    }
};

// The codes a client territory list offers, read from the list as it shows; the list is cancelled.
QStringList offeredClientTerritories(const kit::TLinkSection& link)
{
    // The lookup comes from dwkresh.so in the program folder. It is cast to the type of the
    // ArGetTerritory declared in dwkresh.h, so the call below is checked against that declaration.
    void* library = ::dlopen((kit::ModuleLoader::programFolder() / "dwkresh.so").c_str(), RTLD_NOW);
    EXPECT_NE(library, nullptr);
    const auto lookup = reinterpret_cast<decltype(&ArGetTerritory)>(::dlsym(library, "ArGetTerritory"));
    EXPECT_NE(lookup, nullptr);
    QStringList offered;
    // When the pick dialog shows, every row's first column is collected, then Cancel is clicked so
    // the lookup returns without a choice.
    ui::WindowShownHook pick("PickRowDialog", [&](QWidget* dialog) {
        const QAbstractItemModel* rows = child<QTableView>(dialog, "Rows_grid")->model();
        for (int row = 0; row < rows->rowCount(); ++row)
            offered << rows->index(row, 0).data().toString();
        QTest::mouseClick(child<QPushButton>(dialog, "Cancel_btn"), Qt::LeftButton);
    });
    // Starts non-empty so that the check for "" proves the cancelled lookup wrote an empty choice.
    // If the symbol is missing, it stays "unchanged" and that check fails as well.
    std::string chosen = "unchanged";
    if (lookup)
        lookup(link, &chosen);
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(pick.timesRun(), 1);
    return offered;
}

TEST_F(TerritoryForm, EachLibraryStartsByItsEntryNameAndExportsNoOther)
{
    struct EntryCase {
        const char* library;
        const char* entry;
        const char* form;
        const char* captionEn;
        const char* captionFr;
    };
    // Both territory libraries share their captions; dwpelts is the client-terms library, started
    // the same way.
    const EntryCase cases[] = {
        {"dwmusk", "DwMuskitory", "Tdwmusk_frm", "Maintenance of territories", "Maintenance des territoires"},
        {"kvmusk", "KvMuskitory", "Tkvmusk_frm", "Maintenance of territories", "Maintenance des territoires"},
        {"dwpelts", "Ar_Terms", "Tdwpelts_frm", "Maintenance of client terms", "Maintenance des termes clients"},
    };
    for (const EntryCase& c : cases) {
        // 10 must give the English caption and 21062 the French one; startsWith allows text after
        // it.
        for (const int language : {10, 21062}) {
            link.Link_language = language;
            kit::LaunchResult result;
            QString caption;
            EXPECT_EQ(runEntry(c.library, c.entry, c.form, [&](QWidget* form) { caption = form->windowTitle(); },
                               &result),
                      1)
                << c.library;
            EXPECT_EQ(result.status, kit::LaunchResult::Status::Done) << c.library << " " << result.message;
            EXPECT_TRUE(caption.startsWith(language == 10 ? c.captionEn : c.captionFr))
                << c.library << " " << caption.toStdString();
        }
        // Only the named entry is exported, so the menu entry name must report NoEntryPoint rather
        // than start anything.
        const kit::LaunchResult menuEntry = kit::ModuleLoader(moduleFolder).runEntry(c.library, "ShowDllForm", link);
        EXPECT_EQ(menuEntry.status, kit::LaunchResult::Status::NoEntryPoint) << c.library;
        // A Tools entry of library type names the library alone; the loader calls its own entry.
        ui::WindowShownHook hook(c.form, [&](QWidget* shown) {
            activate(shown);
            child<QPushButton>(shown, "Exit_btn")->click();
        });
        // run names no entry; the form must still show once and the launch report Done.
        const kit::LaunchResult asTool = kit::ModuleLoader(moduleFolder).run(c.library, link);
        EXPECT_EQ(asTool.status, kit::LaunchResult::Status::Done) << c.library << " " << asTool.message;
        EXPECT_EQ(hook.timesRun(), 1) << c.library;
    }
}

TEST_F(TerritoryForm, ATerritoryAddedInOneCompanyIsOfferedToTheClientsOfAnother)
{
    // The territory is added while the link points at company 1.
    link.Link_company = "1";
    ASSERT_EQ(runTerritories(clients, [](QWidget* form) { addTerritory(form, clients, "NE", "Nord-Est"); }), 1);
    // The row is read from the data root, not a company folder, which is what makes it shared.
    const std::vector<RowValues> stored = rows(dataRoot(), "dwmusk");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at("Dwmusk_code").toText(), "NE");
    EXPECT_EQ(stored[0].at("Dwmusk_desc").toText(), "Nord-Est");

    // The list reads the data root only, so the second company need not hold anything.
    link.Link_company = "2";
    // A second company with a different name; offeredClientTerritories must still list exactly NE.
    link.Link_company_name = "Deuxième compagnie";
    EXPECT_EQ(offeredClientTerritories(link), QStringList{"NE"});
}

TEST_F(TerritoryForm, AnExistingCodeTypedInANewTerritoryOpensThatTerritoryForItsDescription)
{
    for (const TerritoryLibrary* territories : {&clients, &suppliers}) {
        // Field names are the table name with a capital first letter.
        const std::string prefix = territories->table == std::string("dwmusk") ? "Dwmusk" : "Kvmusk";
        // E already exists before the form opens, in the data root where both libraries keep
        // territories.
        insertRow(dataRoot(), territories->table, {{prefix + "_code", "E"}, {prefix + "_desc", "East"}});
        ASSERT_EQ(runTerritories(*territories,
                                 [&](QWidget* form) {
                                     auto* code = child<QLineEdit>(form, territories->codeEdit);
                                     auto* desc = child<QLineEdit>(form, territories->descEdit);
                                     navigate(form, "nbInsert");
                                     EXPECT_TRUE(code->isEnabled());
                                     EXPECT_EQ(QApplication::focusWidget(), code);
                                     // Typed before the code; looking up E must replace it with
                                     // the stored East.
                                     type(form, territories->descEdit, "typed before");
                                     type(form, territories->codeEdit, "E");
                                     kit::test::pressKey(Qt::Key_Return);
                                     // Once an existing code is found, the code edit closes and
                                     // the description opens on that record, turning the insert
                                     // into an edit.
                                     EXPECT_FALSE(code->isEnabled());
                                     EXPECT_TRUE(desc->isEnabled());
                                     EXPECT_EQ(QApplication::focusWidget(), desc);
                                     EXPECT_EQ(desc->text(), "East");
                                     type(form, territories->descEdit, "Eastern");
                                     // Up goes back to the code, which is closed: the focus stays.
                                     kit::test::pressKey(Qt::Key_Up);
                                     EXPECT_EQ(QApplication::focusWidget(), desc);
                                     // Posting closes the description edit again.
                                     navigate(form, "nbPost");
                                     EXPECT_FALSE(desc->isEnabled());
                                 }),
                  1);
        const std::vector<RowValues> stored = rows(dataRoot(), territories->table);
        // Still one row: the post updated E instead of adding a second E.
        ASSERT_EQ(stored.size(), 1u) << territories->library;
        EXPECT_EQ(stored[0].at(prefix + "_desc").toText(), "Eastern") << territories->library;
    }
}

// Answers every dialog by letting the other workstation post first, then asking to keep waiting.
class PostingWorkstation : public ui::DialogResponder {
public:
    // Installs itself on construction and puts back the earlier responder on destruction. Copies
    // are deleted, because two copies would each restore the responder.
    explicit PostingWorkstation(kit::test::RecordHolder& other) : other_(other), previous_(ui::installedResponder())
    {
        ui::installResponder(this);
    }
    ~PostingWorkstation() override { ui::installResponder(previous_); }
    PostingWorkstation(const PostingWorkstation&) = delete;
    PostingWorkstation& operator=(const PostingWorkstation&) = delete;

    // Each question is recorded, then the other workstation posts, and Yes is returned to keep
    // waiting. The retry after Yes finds the record already posted.
    ui::DialogAnswer answer(const ui::DialogRequest& request) override
    {
        questions.push_back(request.text);
        other_.post();
        return {.button = l10n::MsgButton::Yes, .fileName = {}, .accepted = false};
    }
    QStringList questions;

private:
    kit::test::RecordHolder& other_;
    ui::DialogResponder* previous_;
};

TEST_F(TerritoryForm, AnExistingCodeThatAnotherWorkstationHoldsOpensOnceItIsReleased)
{
    insertRow(dataRoot(), "dwmusk", {{"Dwmusk_code", "E"}, {"Dwmusk_desc", "East"}});
    // Stands for another workstation holding territory E, with "Theirs" as the description it will
    // post.
    kit::test::RecordHolder other(dataRoot(), "dwmusk", "E", "Dwmusk_desc", "Theirs");
    PostingWorkstation workstation(other);
    ASSERT_EQ(runTerritories(clients,
                             [](QWidget* form) {
                                 navigate(form, "nbInsert");
                                 type(form, clients.codeEdit, "E");
                                 kit::test::pressKey(Qt::Key_Return);
                                 // The form shows the description the other workstation posted
                                 // while this one waited.
                                 EXPECT_EQ(child<QLineEdit>(form, clients.descEdit)->text(), "Theirs");
                                 EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(form, clients.descEdit));
                                 type(form, clients.descEdit, "Mine");
                                 navigate(form, "nbPost");
                             }),
              1);
    // Exactly one lock question: the first retry after the other post succeeded.
    EXPECT_EQ(workstation.questions, QStringList{"This record is locked by another user. Keep waiting?"});
    const std::vector<RowValues> stored = rows(dataRoot(), "dwmusk");
    ASSERT_EQ(stored.size(), 1u);
    // This form's post comes last, so its description is the one stored.
    EXPECT_EQ(stored[0].at("Dwmusk_desc").toText(), "Mine");
}

TEST_F(TerritoryForm, TheDescriptionHoldsWhatItsTableHolds)
{
    // 45 characters is longer than either descLength, so both libraries must cut it.
    const QString typed(45, 'x');
    for (const TerritoryLibrary* territories : {&clients, &suppliers}) {
        ASSERT_EQ(runTerritories(*territories, [&](QWidget* form) { addTerritory(form, *territories, "L", typed); }), 1);
        const std::vector<RowValues> stored = rows(dataRoot(), territories->table);
        ASSERT_EQ(stored.size(), 1u) << territories->library;
        // The row's first value is the code.
        EXPECT_EQ(stored[0].begin()->second.toText(), "L");
        const std::string prefix = territories->table == std::string("dwmusk") ? "Dwmusk" : "Kvmusk";
        // 45 x's are stored as 40 for clients and 30 for suppliers.
        EXPECT_EQ(stored[0].at(prefix + "_desc").toText(), std::string(territories->descLength, 'x'))
            << territories->library;
    }
}

TEST_F(TerritoryForm, BrowsingShowsNineButtonsAndOpensNoEdit)
{
    insertRow(dataRoot(), "dwmusk", {{"Dwmusk_code", "A"}, {"Dwmusk_desc", "Ouest"}});
    ASSERT_EQ(runTerritories(clients,
                             [&](QWidget* form) {
                                 int shown = 0;
                                 // isVisibleTo counts buttons the form would show, independent of
                                 // whether the form itself is on screen.
                                 for (auto* button : child<QWidget>(form, "DBNavigator1")->findChildren<QToolButton*>())
                                     shown += button->isVisibleTo(form) ? 1 : 0;
                                 EXPECT_EQ(shown, 9);
                                 // In browse mode both edits are closed.
                                 EXPECT_FALSE(child<QLineEdit>(form, clients.codeEdit)->isEnabled());
                                 EXPECT_FALSE(child<QLineEdit>(form, clients.descEdit)->isEnabled());
                                 // Enter while browsing opens nothing.
                                 kit::test::pressKey(Qt::Key_Return);
                                 EXPECT_TRUE(form->isVisible());
                                 // Edit on an existing record opens only the description; the code
                                 // stays closed and the focus goes to the description.
                                 navigate(form, "nbEdit");
                                 EXPECT_FALSE(child<QLineEdit>(form, clients.codeEdit)->isEnabled());
                                 EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(form, clients.descEdit));
                                 // Typed but never posted; run then clicks Exit.
                                 type(form, clients.descEdit, "Est");
                             }),
              1);
    // Exit discards what was not posted.
    EXPECT_EQ(rows(dataRoot(), "dwmusk").at(0).at("Dwmusk_desc").toText(), "Ouest");
}

} // namespace
} // namespace tamdesk::arap::test
