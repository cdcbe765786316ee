#include "kit/TTamborelDBGrid.h"
#include "kit/ModuleForm.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelCurrencyField.h"
#include "kit/TTamborelCustomMaskEdit.h"

#include "CompanyTable.h"
#include "GuiApp.h"
#include "Typing.h"

#include "ui/DialogResponder.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

using namespace tamdesk;
using namespace tamdesk::kit;

namespace {

// A display form: a grid over three clients.
struct ClientGrid : ::testing::Test, kit::test::CompanyTable {
    QApplication& app = kit::test::guiApp();
    db::Dataset clients{*db};
    db::DataSource source{&clients};
    TTamborelDBGrid grid;

    void SetUp() override
    {
        db::Table rows(*db, "cli");
        rows.insert({"C2", db::Value(), db::Money()});
        rows.insert({"C3", db::Value(), db::Money()});
        clients.setTableName("cli");
        clients.open();
        grid.setObjectName("Cli_grid");
        grid.setDataSource(&source);
        grid.resize(400, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    QPoint cell(int row) { return grid.visualRect(grid.model()->index(row, 0)).center(); }
};

// A grid of document lines as a person types them: a code, then a quantity, a price shown with
// three decimals, a rate with two, an amount in a currency field and a note, all typed but the code.
struct LineGrid : ::testing::Test, kit::test::CompanyTable {
    QApplication& app = kit::test::guiApp();
    db::Dataset lines{*db};
    db::DataSource source{&lines};
    TTamborelDBGrid grid;

    void SetUp() override
    {
        db::TableDef def;
        def.name = "lines";
        def.fields = {{"Code", db::FieldType::String, 10, true},  {"Qty", db::FieldType::Float},
                      {"Price", db::FieldType::Float},             {"Rate", db::FieldType::Float},
                      {"Amount", db::FieldType::Money},            {"Note", db::FieldType::String, 20}};
        def.primaryKey = {"Code"};
        db->catalogue().create(def);
        db::Table(*db, "lines").insert({"L1", 1.0, 27.95, 0.0, db::Money::fromText("12.00"), "old"});
        lines.setTableName("lines");
        lines.setFieldClass("Amount", TTamborelCurrencyField::factory());
        lines.open();
        lines.field("Price").displayFormat = "#####0.000;0";
        lines.field("Rate").displayFormat = "0.00";
        lines.field("Amount").displayFormat = "#,##0.00";
        grid.setDataSource(&source);
        grid.setColumns({{"Code", "Code"}, {"Qty", "Qty", 0, true}, {"Price", "Price", 0, true},
                         {"Rate", "Rate", 0, true}, {"Amount", "Amount", 0, true}, {"Note", "Note", 0, true}});
        grid.resize(600, 200);
        kit::test::showWindow(&grid);
        grid.setFocus(Qt::MouseFocusReason);
        grid.setCurrentIndex(grid.model()->index(0, 0));
        kit::test::settle();
    }

    // The line as stored, read as another workstation reads it.
    std::string stored(const char* field) const
    {
        db::Dataset reader(*db);
        reader.setTableName("lines");
        reader.open();
        EXPECT_TRUE(reader.findKey({db::Value("L1")}));
        return reader.field(field).asText();
    }
    QLineEdit* openCell() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    QString currentField() const { return grid.fieldName(grid.currentIndex().column()); }
};

} // namespace

// Each cell reached by Tab, after the cell before it was stored, has its whole text selected:
// what is typed replaces what it held, and the field stores what was typed.
TEST_F(LineGrid, ACellReachedByTabIsReplacedByWhatIsTyped)
{
    const struct {
        const char* field;
        const char* typed;
        const char* stored;
    } cells[] = {{"Qty", "10", "10"},     {"Price", "5", "5"},     {"Rate", "5", "5"},
                 {"Amount", "113", "113"}, {"Note", "new", "new"}};
    for (const auto& cell : cells) {
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(currentField(), cell.field);
        if (QApplication::focusWidget() != &grid) { // the cell opened as the one before was left
            QLineEdit* editor = openCell();
            ASSERT_NE(editor, nullptr) << cell.field;
            EXPECT_EQ(editor->selectedText(), editor->text()) << cell.field;
        }
        kit::test::typeKeys(cell.typed);
    }
    kit::test::pressKey(Qt::Key_Tab);
    for (const auto& cell : cells)
        EXPECT_EQ(stored(cell.field), cell.stored) << cell.field;
}

// Tab and Shift+Tab pass over a read-only cell between two typed ones: what is typed after one Tab
// goes into the next typed cell, where a read-only one would drop it.
TEST_F(LineGrid, TabPassesOverAReadOnlyCellBetweenTypedOnes)
{
    grid.setColumns({{"Qty", "Qty", 0, true}, {"Code", "Code"}, {"Price", "Price", 0, true}});
    grid.setCurrentIndex(grid.model()->index(0, grid.horizontalHeader()->logicalIndex(0)));
    kit::test::settle();
    ASSERT_EQ(currentField(), "Qty");
    kit::test::pressKey(Qt::Key_Tab);
    EXPECT_EQ(currentField(), "Price");
    kit::test::typeKeys("7");
    kit::test::pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(currentField(), "Qty");
    EXPECT_EQ(stored("Price"), "7");
}

// A cell left for Help or a lookup button (tag 13) is neither stored nor checked: it stays open
// with what was typed, and the focus coming back to the grid goes on in it. Only a cell dropped with
// the entry it belongs to loses what was typed.
TEST_F(LineGrid, ACellLeftForATag13ControlWaitsForTheUserAndOnlyADroppedOneIsLost)
{
    QPushButton help("Help", &grid);
    help.setProperty("tag", 13);
    help.move(500, 150);
    help.show();
    kit::test::pressKey(Qt::Key_Tab);
    ASSERT_EQ(currentField(), "Qty");
    kit::test::typeKeys("19");
    QTest::mouseClick(&help, Qt::LeftButton);
    kit::test::settle();
    EXPECT_EQ(stored("Qty"), "1") << "not stored while the user looks elsewhere";
    auto* waiting = qobject_cast<QLineEdit*>(grid.openCell());
    ASSERT_NE(waiting, nullptr) << "the cell stays open";
    EXPECT_EQ(waiting->text(), "19");
    grid.setFocus(Qt::TabFocusReason);
    kit::test::settle();
    EXPECT_EQ(QApplication::focusWidget(), waiting) << "back in the cell";
    kit::test::pressKey(Qt::Key_Tab);
    EXPECT_EQ(stored("Qty"), "19");
    EXPECT_EQ(currentField(), "Price");

    kit::test::typeKeys("7");
    grid.DropOpenCell();
    kit::test::settle();
    EXPECT_EQ(grid.openCell(), nullptr);
    EXPECT_EQ(stored("Price"), "27.95");
}

// Lines closed under an open cell (their window closing or starting afresh): a cell left for Help
// goes with them, and one being typed stays as it is: neither hands the focus to the grid, which
// would act on the lines that are gone.
TEST_F(LineGrid, LinesClosedUnderAnOpenCellLeaveTheFocusWhereItIs)
{
    QPushButton help("Help", &grid);
    help.setProperty("tag", 13);
    help.move(500, 150);
    help.show();
    for (const bool leftForHelp : {true, false}) {
        SCOPED_TRACE(leftForHelp ? "left for Help" : "being typed");
        if (!lines.isOpen())
            lines.open();
        grid.setFocus(Qt::MouseFocusReason);
        grid.setCurrentIndex(grid.model()->index(0, 0));
        kit::test::pressKey(Qt::Key_Tab);
        kit::test::typeKeys("5");
        ASSERT_NE(grid.openCell(), nullptr);
        if (leftForHelp)
            QTest::mouseClick(&help, Qt::LeftButton);
        kit::test::settle();
        QWidget* focus = QApplication::focusWidget();
        lines.close();
        kit::test::settle();
        EXPECT_EQ(QApplication::focusWidget(), focus);
        EXPECT_EQ(grid.openCell() == nullptr, leftForHelp);
    }
}

// Tab off the last typed cell of the last line, whether typed or stored by Enter, never wraps round
// to the first line: a grid whose line adder takes Tab asks it for the next line, Down on the last
// line too; one without, or whose lines come by Down only, leaves the grid for the next control,
// the cell stored.
TEST_F(LineGrid, OffTheLastCellALineIsAddedOrTheGridLeftNeverWrappingRound)
{
    using AddedBy = kit::TTamborelDBGrid::AddedBy;
    QLineEdit after(&grid);
    after.setObjectName("after");
    after.move(500, 150);
    after.show();
    const struct {
        const char* what;
        std::optional<kit::TTamborelDBGrid::AddedBy> adder;
        bool enterFirst;
        Qt::Key key;
        int added;
        bool left;
    } cases[] = {{"Tab with an adder", AddedBy::DownAndTab, false, Qt::Key_Tab, 1, false},
                 {"Tab after Enter with an adder", AddedBy::DownAndTab, true, Qt::Key_Tab, 1, false},
                 {"Down with an adder", AddedBy::DownAndTab, false, Qt::Key_Down, 1, false},
                 {"Tab without an adder", std::nullopt, false, Qt::Key_Tab, 0, true},
                 {"Tab after Enter without an adder", std::nullopt, true, Qt::Key_Tab, 0, true},
                 {"Tab with a Down adder", AddedBy::Down, false, Qt::Key_Tab, 0, true},
                 {"Down with a Down adder", AddedBy::Down, false, Qt::Key_Down, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int added = 0;
        if (c.adder)
            grid.setLineAdder([&] { ++added; }, *c.adder);
        else
            grid.setLineAdder(nullptr);
        grid.setFocus(Qt::MouseFocusReason);
        grid.setCurrentIndex(grid.model()->index(0, 0));
        for (int tab = 0; tab < 5; ++tab)
            kit::test::pressKey(Qt::Key_Tab);
        ASSERT_EQ(currentField(), "Note");
        kit::test::typeKeys(c.what);
        if (c.enterFirst)
            kit::test::pressKey(Qt::Key_Return);
        kit::test::pressKey(c.key);
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(stored("Note"), std::string(c.what).substr(0, 20));
        EXPECT_EQ(currentField(), "Note") << "not back on the first cell";
        EXPECT_EQ(QApplication::focusWidget() == &after, c.left);
    }
}

// A text its field cannot hold keeps the cell open with the focus and its text selected, the reason
// told once: what is typed next replaces it there, not in the cell after it.
TEST_F(LineGrid, ARefusedCellKeepsTheFocusWithItsTextSelected)
{
    const struct {
        const char* typed;
        const char* reason;
    } refusals[] = {{"abc", "'abc' is not a valid number."},
                    {"0.005", "'0.005' has too many decimals: this field holds 2."}};
    for (const auto& refusal : refusals) {
        grid.setCurrentIndex(grid.model()->index(0, 3)); // the rate
        const std::string before = stored("Rate");
        kit::test::typeKeys(refusal.typed);
        ui::ScriptedResponder responder;
        kit::test::pressKey(Qt::Key_Tab);
        kit::test::settle();
        ASSERT_EQ(responder.requests().size(), 1u) << refusal.typed;
        EXPECT_EQ(responder.requests().front().text, refusal.reason);
        QLineEdit* editor = openCell();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(grid.viewport()->isAncestorOf(editor)) << "the rate's cell is still open";
        EXPECT_EQ(currentField(), "Rate");
        EXPECT_EQ(editor->text(), refusal.typed);
        EXPECT_EQ(editor->selectedText(), refusal.typed);
        EXPECT_EQ(stored("Rate"), before);
        kit::test::typeKeys("7");
        kit::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(responder.requests().size(), 1u);
        EXPECT_EQ(stored("Rate"), "7");
        EXPECT_EQ(stored("Amount"), "12") << "nothing typed into the amount";
        EXPECT_EQ(currentField(), "Amount");
        kit::test::pressKey(Qt::Key_Escape);
    }
}

TEST_F(ClientGrid, ShowsTheRowsAndClickingARowMakesItCurrent)
{
    ASSERT_NE(grid.model(), nullptr);
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), "Cli_code");
    EXPECT_EQ(grid.model()->index(2, 0).data().toString(), "C3");
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell(2));
    EXPECT_EQ(clients.field("Cli_code").asText(), "C3");
    EXPECT_EQ(grid.model()->index(2, 0).data().toString(), "C3"); // reading moved nothing for good
    EXPECT_EQ(clients.field("Cli_code").asText(), "C3");
}

TEST_F(ClientGrid, EveryMousePressIsReported)
{
    QSignalSpy presses(&grid, &TTamborelDBGrid::OnMouseDown);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, cell(0));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, cell(0));
    QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, cell(1)); // starts a selection
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, cell(1));
    QTest::mousePress(grid.viewport(), Qt::RightButton, {}, cell(2));
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, QPoint(390, 290)); // below the rows
    ASSERT_EQ(presses.size(), 4);
    EXPECT_EQ(presses[1][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(presses[1][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    EXPECT_EQ(presses[1][2].toPoint(), cell(1));
    EXPECT_EQ(presses[2][0].value<Qt::MouseButton>(), Qt::RightButton);
}

TEST_F(ClientGrid, FollowsPostedRowsAndAClosedDataset)
{
    clients.append();
    clients.field("Cli_code").setAsText("C4");
    clients.post();
    EXPECT_EQ(grid.model()->rowCount(), 4);
    clients.close();
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(grid.model()->columnCount(), 0);
}

TEST_F(ClientGrid, ColumnsChooseTheFieldsTheirOrderAndTitlesAndOutliveARefresh)
{
    grid.setColumns({{"Cli_current_bal", "Balance", 12}, {"cli_code", "Client"}});
    const auto shown = [&] {
        QStringList titles;
        QHeaderView* header = grid.horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int section = header->logicalIndex(visual);
            if (!grid.isColumnHidden(section))
                titles << grid.model()->headerData(section, Qt::Horizontal).toString();
        }
        return titles;
    };
    EXPECT_EQ(shown(), (QStringList{"Balance", "Client"}));
    EXPECT_GT(grid.columnWidth(2), grid.fontMetrics().averageCharWidth() * 12);
    clients.append();
    clients.field("Cli_code").setAsText("C4");
    clients.post(); // the model counts again
    EXPECT_EQ(shown(), (QStringList{"Balance", "Client"}));
    grid.setColumns({});
    EXPECT_EQ(shown(), (QStringList{"Cli_code", "Cli_date_created", "Cli_current_bal"}));
}

// Cells of an editable column open on F2 or a typed character; Enter stores and posts the text in
// the row's field, and a text the field cannot hold is refused with the reason, the row unchanged.
TEST_F(ClientGrid, EditableCellsStoreWhatIsTypedAndRefuseWhatTheFieldCannotHold)
{
    grid.setColumns({{"Cli_code", "Code", 0}, {"Cli_current_bal", "Balance", 0, true}});
    const int balance = 2; // the field's section; its column shows second
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.model()->flags(grid.model()->index(0, balance)) & Qt::ItemIsEditable);
    kit::test::showWindow(&grid);
    grid.setFocus();
    const auto storedBalance = [&](const char* code) {
        db::Dataset reader(*db);
        reader.setTableName("cli");
        reader.open();
        EXPECT_TRUE(reader.findKey({db::Value(code)}));
        return reader.field("Cli_current_bal").asMoney();
    };
    const auto typeInCell = [&](int row, Qt::Key opening, const QString& text) {
        grid.setCurrentIndex(grid.model()->index(row, balance));
        if (opening != Qt::Key_unknown)
            kit::test::pressKey(opening);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        if (opening != Qt::Key_unknown)
            editor->selectAll();
        kit::test::typeKeys(text);
        kit::test::pressKey(Qt::Key_Return);
    };

    typeInCell(1, Qt::Key_F2, "12.50");
    EXPECT_EQ(storedBalance("C2"), db::Money::fromText("12.50"));
    EXPECT_EQ(clients.state(), db::DatasetState::Browse);
    // The grid stays on the cell stored, so that the keys go on from it.
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, balance));
    kit::test::pressKey(Qt::Key_Down);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(2, balance));
    EXPECT_EQ(clients.field("Cli_code").asText(), "C3");

    grid.setCurrentIndex(grid.model()->index(2, balance));
    kit::test::typeKeys("7"); // a typed character opens the cell with it
    typeInCell(2, Qt::Key_unknown, "5");
    EXPECT_EQ(storedBalance("C3"), db::Money::fromText("75"));

    ui::ScriptedResponder responder;
    typeInCell(1, Qt::Key_F2, "12x");
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests().front().text, "'12x' is not a valid amount.");
    EXPECT_EQ(storedBalance("C2"), db::Money::fromText("12.50"));
    EXPECT_EQ(clients.state(), db::DatasetState::Browse);
    auto* refused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(refused, nullptr) << "the refused cell stays open";
    EXPECT_EQ(refused->selectedText(), "12x");
    kit::test::pressKey(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), &grid) << "Escape abandons it";

    // A text field's cell takes no more than the field's size; Escape leaves the row as it was.
    grid.setColumns({{"Cli_code", "Code", 0, true}});
    grid.setCurrentIndex(grid.model()->index(0, 0));
    kit::test::pressKey(Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), 10);
    kit::test::typeKeys("XYZ");
    kit::test::pressKey(Qt::Key_Escape);
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), "C1");
}

// Painting reads the rows beside the dataset's cursor: the record being edited or inserted stays
// where it is, unposted and unchecked, and its row shows it as it now stands.
TEST_F(ClientGrid, PaintingNeitherMovesNorPostsTheRecordBeingEdited)
{
    int posts = 0;
    clients.beforePost = [&](db::Dataset&) { ++posts; };
    kit::test::showWindow(&grid);
    ASSERT_TRUE(clients.locate("Cli_code", {db::Value("C2")}));
    clients.edit();
    clients.field("Cli_current_bal").setAsText("7");
    kit::test::settle();
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(clients.state(), db::DatasetState::Edit);
    EXPECT_EQ(clients.field("Cli_code").asText(), "C2");
    const QString shown = grid.model()->index(1, 2).data().toString();
    EXPECT_TRUE(shown.startsWith(u'7')) << shown.toStdString();
    EXPECT_EQ(shown, QString::fromStdString(clients.field("Cli_current_bal").displayText()));
    EXPECT_EQ(grid.model()->index(2, 0).data().toString(), "C3");
    clients.cancel();

    clients.append();
    clients.field("Cli_code").setAsText("C0");
    kit::test::settle();
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(clients.state(), db::DatasetState::Insert);
    ASSERT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(grid.model()->index(3, 0).data().toString(), "C0"); // below the rows until it is posted
    clients.post();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), "C0");
}

// A column that names an ellipsis button shows it in the current row's cell alone; a click on it
// raises EditButtonClick and makes its row current, a click beside it does not.
TEST_F(ClientGrid, AnEllipsisButtonShowsInTheCurrentRowAndRaisesEditButtonClick)
{
    grid.setColumns({{"Cli_code", "Code", 10, true, {}, true}, {"Cli_current_bal", "Balance", 0, true}});
    kit::test::showWindow(&grid);
    QSignalSpy clicks(&grid, &TTamborelDBGrid::EditButtonClick);
    grid.setCurrentIndex(grid.model()->index(0, 0));
    EXPECT_FALSE(grid.editButtonRect(grid.model()->index(0, 0)).isEmpty());
    EXPECT_TRUE(grid.editButtonRect(grid.model()->index(1, 0)).isEmpty()) << "not the current row";
    EXPECT_TRUE(grid.editButtonRect(grid.model()->index(0, 2)).isEmpty()) << "a column without one";

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell(1)); // row 1 becomes current
    EXPECT_EQ(clicks.size(), 0);
    const QRect button = grid.editButtonRect(grid.model()->index(1, 0));
    ASSERT_FALSE(button.isEmpty());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_EQ(clients.field("Cli_code").asText(), "C2");
    EXPECT_EQ(QApplication::focusWidget(), &grid) << "no cell opened under the button";
}

// The form's caption step names a grid's columns and titles them in the user's language; a column
// the grid was given as editable stays editable, so its cells still open and store what is typed.
TEST_F(ClientGrid, CaptioningTheColumnsKeepsThemEditable)
{
    ModuleInstance module{TLinkSection{}};
    TModuleForm& form = module.createForm<TModuleForm>(module);
    grid.setColumns({{"Cli_code", {}, 10}, {"Cli_current_bal", {}, 12, true}});
    form.headings(&grid, {{"Cli_code", {"Code", "Code"}}, {"Cli_current_bal", {"Balance", "Solde"}}});
    const int balance = 2;
    EXPECT_EQ(grid.model()->headerData(balance, Qt::Horizontal).toString(), "Balance");
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.model()->flags(grid.model()->index(0, balance)) & Qt::ItemIsEditable);
    EXPECT_GT(grid.columnWidth(balance), grid.fontMetrics().averageCharWidth() * 12) << "its width stays too";
    kit::test::showWindow(&grid);
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(1, balance));
    kit::test::pressKey(Qt::Key_F2);
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "the cell opens";
    kit::test::typeKeys("8.25");
    kit::test::pressKey(Qt::Key_Return);
    db::Dataset reader(*db);
    reader.setTableName("cli");
    reader.open();
    ASSERT_TRUE(reader.findKey({db::Value("C2")}));
    EXPECT_EQ(reader.field("Cli_current_bal").asMoney(), db::Money::fromText("8.25"));
}

// A new line the program inserts is typed in place: its cells are stored into it and it is posted
// with them; a cell refused there leaves the line being inserted, without the refused text.
TEST_F(LineGrid, ALineBeingInsertedIsTypedInPlace)
{
    ui::ScriptedResponder responder;
    lines.beforePost = [](db::Dataset& line) {
        if (line.field("Code").asText().empty())
            throw InvalidInputError(QStringLiteral("A line needs its code."));
    };
    grid.setColumns({{"Code", "Code", 0, true}, {"Qty", "Qty", 0, true}});
    lines.append();
    kit::test::settle();
    ASSERT_EQ(grid.model()->rowCount(), 2);
    grid.setCurrentIndex(grid.model()->index(1, 1));
    kit::test::typeKeys("3");
    kit::test::pressKey(Qt::Key_Return);
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(lines.state(), db::DatasetState::Insert) << "the new line stays";
    EXPECT_TRUE(lines.field("Qty").isNull());
    kit::test::pressKey(Qt::Key_Escape);
    grid.setCurrentIndex(grid.model()->index(1, 0));
    kit::test::typeKeys("L2");
    kit::test::pressKey(Qt::Key_Return);
    EXPECT_EQ(lines.state(), db::DatasetState::Browse);
    db::Dataset reader(*db);
    reader.setTableName("lines");
    reader.open();
    EXPECT_TRUE(reader.findKey({db::Value("L2")})) << "posted with the code typed";
}

// Up and Down from a cell being typed store it and go to the same cell of the line above or below,
// the focus kept in the grid: what is typed next goes into that cell.
TEST_F(LineGrid, UpAndDownFromACellBeingTypedGoToTheSameCellOfTheNextLine)
{
    db::Table(*db, "lines").insert({"L2", 2.0, 1.0, 0.0, db::Money(), ""});
    lines.refresh();
    kit::test::settle();
    ASSERT_EQ(grid.model()->rowCount(), 2);
    const int qty = 1;
    grid.setCurrentIndex(grid.model()->index(0, qty));
    kit::test::typeKeys("4");
    kit::test::pressKey(Qt::Key_Down);
    EXPECT_EQ(stored("Qty"), "4");
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(1, qty));
    kit::test::typeKeys("6");
    kit::test::pressKey(Qt::Key_Up);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(0, qty));
    EXPECT_EQ(grid.model()->index(1, qty).data().toString(), "6");
    kit::test::typeKeys("8");
    kit::test::pressKey(Qt::Key_Return);
    EXPECT_EQ(stored("Qty"), "8");
    EXPECT_TRUE(QApplication::focusWidget() == &grid || grid.isAncestorOf(QApplication::focusWidget()));
}
