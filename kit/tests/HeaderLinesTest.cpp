// The shape of the header-and-lines forms over a dataset in this process: the header navigator's
// Post and Delete go to the module's save and delete of the whole entry, a delete is confirmed in
// the user's language, Exit drops what is being typed before the data closes, and the keys walk over
// the fields, the line grids and the check boxes while Escape leaves a line grid alone; the bar's
// Print button shows its caption or the printer, with its hint, in the language.
#include "kit/DBNavigator.h"
#include "kit/HeaderLinesForm.h"
#include "kit/ModuleForm.h"
#include "kit/ModuleInstance.h"

#include "GuiApp.h"
#include "SampleTable.h"

#include "db/DataSource.h"
#include "kit/core/LockWait.h"
#include "l10n/LanguageManager.h"
#include "ui/DialogResponder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

namespace tamdesk::kit {
namespace {

using Button = TDBNavigator::Button;

// Counts the keys pressed in the widget it watches, from where the widget itself would get them.
class KeyProbe : public QObject {
public:
    using QObject::QObject;
    // Key codes in the order the watched widget received them.
    std::vector<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        // Returning false lets every key go on to the widget, so the probe only observes.
        return false;
    }
};

class HeaderLinesShape : public ::testing::Test {
protected:
    // Both datasets open the same sample table, so header and lines see the same rows. The
    // navigator drives the header through the data source.
    HeaderLinesShape()
    {
        database.open();
        for (db::Dataset* table : {&header, &lines}) {
            table->setTableName("sample");
            table->open();
        }
        navigator.setDataSource(&source);
    }
    // Resets the language so a French case does not carry into the next test.
    void TearDown() override { l10n::LanguageManager::instance().setCurrent(l10n::English); }

    QApplication& app = test::guiApp();
    test::SampleTable sample;
    db::Owner owner;
    db::Database database{owner, sample.companyFolder()};
    db::Dataset header{database};
    db::Dataset lines{database};
    db::DataSource source{&header};
    TDBNavigator navigator;
    ModuleInstance module{TLinkSection{}};
    TModuleForm& form = module.createForm<TModuleForm>(module);
    // Counts the calls of the open and close callbacks handed to HeaderLines below.
    int opened = 0;
    int closed = 0;
    // Built last because it uses the form, the counters and both datasets, and members are
    // initialized in declaration order.
    HeaderLines entry{form, {[this] { ++opened; }, [this] { ++closed; }, &header, &lines}};
};

TEST_F(HeaderLinesShape, PostAndDeleteOfTheHeaderNavigatorRunTheModulesOwnSaveAndDelete)
{
    ui::ScriptedResponder responder;
    int saves = 0;
    int removes = 0;
    // Routes the navigator's Post and Delete to the two callbacks given here in place of the
    // dataset's own post and delete.
    entry.saveAndDeleteWithLines(navigator, [&] { ++saves; }, [&] { ++removes; });
    navigator.BtnClick(Button::Edit);
    header["Name"].setAsText("Changed");
    navigator.BtnClick(Button::Post);
    EXPECT_EQ(saves, 1);
    // Post ran only the save callback, so the header stays in edit. Cancel then returns it to
    // browse before Delete.
    EXPECT_TRUE(header.isEditing()) << "the header is not written alone";
    navigator.BtnClick(Button::Cancel);
    navigator.BtnClick(Button::Delete);
    EXPECT_EQ(removes, 1);
    EXPECT_TRUE(responder.requests().empty()) << "the module's delete asks, not the navigator";
    // Neither callback wrote anything, so the stored row and the two-row count are unchanged.
    EXPECT_EQ(sample.rows().at("C1").first, "Alpha");
    EXPECT_EQ(header.recordCount(), 2);
}

TEST_F(HeaderLinesShape, ADeleteIsAskedInTheUsersLanguageAndRunsOnlyWhenConfirmed)
{
    struct Case {
        int language;
        bool editing;
        l10n::MsgButton answer;
        const char* question; // none: nothing is asked
        bool removed;
    };
    // A header in edit is not deleted and nothing is asked. Otherwise the answer decides: OK
    // deletes, Cancel keeps.
    const Case cases[] = {
        {l10n::English, false, l10n::MsgButton::Ok, "Delete record?", true},
        {l10n::French, false, l10n::MsgButton::Ok, "Supprimer l'enregistrement?", true},
        {l10n::English, false, l10n::MsgButton::Cancel, "Delete record?", false},
        {l10n::English, true, l10n::MsgButton::Ok, nullptr, false},
    };
    for (const Case& c : cases) {
        l10n::LanguageManager::instance().setCurrent(c.language);
        ui::ScriptedResponder responder;
        // An answer is queued only when a question is expected.
        if (c.question)
            responder.thenButton(c.answer);
        if (c.editing)
            header.edit();
        int removes = 0;
        const bool deleted = entry.deleteWithLines([&](kitcore::LockWait&) { ++removes; });
        EXPECT_EQ(deleted, c.removed) << c.language << " " << c.editing;
        EXPECT_EQ(removes, c.removed ? 1 : 0) << c.language << " " << c.editing;
        ASSERT_EQ(responder.requests().size(), c.question ? 1u : 0u) << c.language << " " << c.editing;
        if (c.question) {
            EXPECT_EQ(responder.requests()[0].text, QString::fromUtf8(c.question));
        }
        // Each case leaves the header in browse so the next case starts from the same state.
        if (header.isEditing())
            header.cancel();
    }
}

TEST_F(HeaderLinesShape, OpeningShowsTheFirstHeaderAndLeavingDropsWhatIsTypedBeforeTheDataCloses)
{
    // Starting on the last record shows that open moves back to the first header, C1.
    header.last();
    entry.open();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(header["Code"].asText(), "C1");

    bool linesReloaded = false;
    // Records whether the header's afterCancel runs. Leave must drop the typed values without
    // firing it.
    header.afterCancel = [&](db::Dataset&) { linesReloaded = true; };
    lines.edit();
    lines["Name"].setAsText("Typed line");
    header.edit();
    header["Name"].setAsText("Typed header");
    entry.leave();
    EXPECT_FALSE(lines.isEditing());
    EXPECT_FALSE(header.isEditing());
    EXPECT_FALSE(linesReloaded) << "the lines are not reloaded on the way out";
    EXPECT_EQ(closed, 1);
    // Leaving closes the form as accepted even though the typed values were dropped.
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(sample.rows().at("C1").first, "Alpha") << "nothing typed was written";
}

TEST_F(HeaderLinesShape, TheKeysWalkOverFieldsGridsAndCheckBoxesAndEscapeLeavesTheGridAlone)
{
    auto* layout = new QVBoxLayout(&form);
    auto* field = new QLineEdit;
    auto* lookup = new QPushButton("...");
    auto* grid = new QTableWidget(2, 2);
    auto* box = new QCheckBox;
    for (QWidget* widget : std::initializer_list<QWidget*>{field, lookup, grid, box})
        layout->addWidget(widget);
    // Parented to the grid so it is deleted with it. It sees only the grid's own key presses.
    auto* probe = new KeyProbe(grid);
    grid->installEventFilter(probe);
    // Keeps Escape from reaching the grid, which the probe checks at the end.
    keepLineOnEscape(grid);
    form.show();
    form.activateWindow();
    QApplication::processEvents();

    struct Step {
        QWidget* from;
        Qt::Key key;
        bool walked;
        QWidget* to;
    };
    // Each step puts the focus on from, hands one key to walkOverLines, and checks whether the key
    // was taken and where the focus went. Down from the field skips the lookup button and lands on
    // the grid. Return, Up and Down move on from the grid and the check box. Keys not taken leave
    // the focus in place.
    const Step steps[] = {
        {field, Qt::Key_Down, true, grid},   // past the button
        {grid, Qt::Key_Return, true, box},
        {box, Qt::Key_Up, true, grid},
        {grid, Qt::Key_Up, true, field},
        {lookup, Qt::Key_Return, false, lookup}, // Enter on a button is the button's own
        {field, Qt::Key_A, false, field},
    };
    for (const Step& step : steps) {
        step.from->setFocus();
        QApplication::processEvents();
        // The event is built by hand and passed straight to walkOverLines, so that function alone
        // decides the walk.
        QKeyEvent key(QEvent::KeyPress, step.key, Qt::NoModifier);
        EXPECT_EQ(walkOverLines(&key, &form), step.walked) << step.key;
        EXPECT_EQ(QApplication::focusWidget(), step.to) << step.key;
    }

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Escape);
    QTest::keyClick(grid, Qt::Key_Right);
    // Qt runs event filters in reverse order of installation, so the filter keepLineOnEscape adds
    // sees Escape before the probe and stops it, while Right passes both.
    EXPECT_EQ(probe->keys, std::vector<int>{Qt::Key_Right}) << "Escape stops before the grid, other keys reach it";
}


// The bar's Print button: captioned, or the printer alone, with the kit's print-screen hint, the
// form's own hint or none, all of it following the language.
TEST_F(HeaderLinesShape, ThePrintButtonShowsItsCaptionOrThePrinterAloneWithItsHintInTheLanguage)
{
    // A default LinesBarSpec supplies the standard caption and hint that the cases reuse.
    const LinesBarSpec standard;
    struct Case {
        const char* what;
        std::optional<l10n::Text> caption;
        std::optional<l10n::Text> hint;
        bool glyphBesideCaption;
        l10n::Text shownText;
        bool printer;
        l10n::Text shownHint;
    };
    // With no caption, only the printer icon shows. A caption with the glyph flag shows both
    // caption and icon. A missing hint gives an empty tooltip in both languages.
    const Case cases[] = {
        {"the bar's own", standard.printCaption, standard.printHint, false, {"Print", "Imprimer"}, false,
         {"Print screen", "Imprimer l'écran"}},
        {"the printer alone", std::nullopt, standard.printHint, false, {"", ""}, true, {"Print screen", "Imprimer l'écran"}},
        {"caption and printer, no hint", standard.printCaption, std::nullopt, true, {"Print", "Imprimer"}, true, {"", ""}},
        {"the form's own hint", standard.printCaption, l10n::Text{"Print form", "Imprimer l'écran"}, false,
         {"Print", "Imprimer"}, false, {"Print form", "Imprimer l'écran"}},
    };
    for (const Case& c : cases) {
        LinesBarSpec spec;
        spec.buttons = {{"Print_btn", LinesBarButton::Role::Print}};
        spec.printCaption = c.caption;
        spec.printHint = c.hint;
        spec.printGlyph = c.glyphBesideCaption;
        // Each case builds its bar in a fresh holder, so button 0 is this case's Print button.
        auto* holder = new QWidget(&form);
        QPushButton* print = addLinesBar(form, new QVBoxLayout(holder), spec).buttons.at(0);
        EXPECT_EQ(!print->icon().isNull(), c.printer) << c.what;
        // Text and hint are read after each language switch, so they must follow the change rather
        // than stay fixed from creation.
        for (int language : {l10n::French, l10n::English}) {
            l10n::LanguageManager::instance().setCurrent(language);
            EXPECT_EQ(print->text(), c.shownText.in(language)) << c.what << " " << language;
            EXPECT_EQ(print->toolTip(), c.shownHint.in(language)) << c.what << " " << language;
        }
    }
}

} // namespace
} // namespace tamdesk::kit
