// The clicks of the entry rule as a person's mouse gives them: into a lines grid's cell, again into
// the cell open, a double click on a code field. Offscreen the clicks are the toolkit's own events;
// in the X run (the `.x` copy) they come through the X server, press and release apart, as a
// person's do.
#include "kit/EntryRule.h"
#include "kit/FormParts.h"
#include "kit/TTamborelDBGrid.h"

#include "CompanyTable.h"
#include "GuiApp.h"
#include "Typing.h"

#include "db/DataSource.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tamdesk;
using namespace tamdesk::kit;

namespace {

// A window with a code field whose list a double click opens, and a grid of lines whose
// quantity and note are typed.
struct ClickRoutes : ::testing::Test, kit::test::CompanyTable {
    QApplication& app = kit::test::guiApp();
    db::Dataset lines{*db};
    db::DataSource source{&lines};
    QWidget form;
    QLineEdit* code = new QLineEdit(QStringLiteral("4100"), &form);
    QToolButton* lookup = new QToolButton(&form);
    TTamborelDBGrid* grid = new TTamborelDBGrid(&form);
    int listsOpened = 0;

    void SetUp() override
    {
        keepEntryRule();
        db::TableDef def;
        def.name = "lines";
        def.fields = {{"Code", db::FieldType::String, 10, true},
                      {"Qty", db::FieldType::Float},
                      {"Note", db::FieldType::String, 30}};
        def.primaryKey = {"Code"};
        db->catalogue().create(def);
        db::Table(*db, "lines").insert({"L1", 125.0, "old note"});
        db::Table(*db, "lines").insert({"L2", 3.0, "other note"});
        lines.setTableName("lines");
        lines.open();
        code->setObjectName("Code_edit");
        // The field's list, which a person closes without a pick: the field is given what the list
        // gave back, and the focus, as a lookup gives them.
        lookup->setObjectName("Code_btn");
        QObject::connect(lookup, &QToolButton::clicked, &form, [this] {
            ++listsOpened;
            QDialog list(&form);
            list.setObjectName("List");
            QTimer::singleShot(50, &list, &QDialog::reject);
            list.exec();
            code->setText(QStringLiteral("0"));
            code->setFocus();
        });
        clickOnDoubleClick(code, lookup);
        grid->setObjectName("Lines_grid");
        grid->setDataSource(&source);
        grid->setColumns({{"Code", "Code"}, {"Qty", "Qty", 0, true}, {"Note", "Note", 20, true}});
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(code);
        layout->addWidget(lookup);
        layout->addWidget(grid);
        form.setGeometry(100, 100, 500, 260);
        kit::test::showWindow(&form);
        code->setFocus(Qt::OtherFocusReason);
        kit::test::settle();
    }

    QLineEdit* openCell() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && grid->isAncestorOf(focus) ? qobject_cast<QLineEdit*>(focus) : nullptr;
    }

    QPoint centreOf(int row, int column) const { return grid->visualRect(grid->model()->index(row, column)).center(); }

    // A click on a cell makes it current, a click on the current cell opens it: the cell open once
    // the click is over, as a field is.
    QLineEdit* clickOpen(int row, int column)
    {
        kit::test::click(grid->viewport(), centreOf(row, column));
        if (!openCell())
            kit::test::click(grid->viewport(), centreOf(row, column));
        return openCell();
    }
};

} // namespace

// A cell a click opens has its whole text selected, as every field a click enters: what is typed
// replaces it, on the line clicked.
TEST_F(ClickRoutes, AClickIntoACellOpensItWithItsTextSelected)
{
    const struct {
        int row;
        int column;
        const char* typed;
    } cells[] = {{0, 1, "7"}, {0, 2, "new"}, {1, 2, "last"}, {1, 1, "42"}};
    for (const auto& cell : cells) {
        QLineEdit* editor = clickOpen(cell.row, cell.column);
        ASSERT_NE(editor, nullptr) << "line " << cell.row + 1 << " column " << cell.column;
        EXPECT_FALSE(editor->text().isEmpty());
        EXPECT_EQ(editor->selectedText().toStdString(), editor->text().toStdString())
            << "line " << cell.row + 1 << " column " << cell.column;
        kit::test::typeKeys(QString::fromLatin1(cell.typed));
        EXPECT_EQ(editor->text().toStdString(), cell.typed);
        ASSERT_TRUE(grid->StoreOpenCell());
        EXPECT_EQ(grid->model()->index(cell.row, cell.column).data().toString().trimmed().toStdString(), cell.typed);
    }
}

// A second click into the cell open places the caret where it lands, to put one character right.
TEST_F(ClickRoutes, ASecondClickIntoAnOpenCellPlacesTheCaret)
{
    QLineEdit* editor = clickOpen(0, 2);
    ASSERT_NE(editor, nullptr);
    const QPoint middle(editor->width() / 4, editor->height() / 2);
    const int expected = editor->cursorPositionAt(middle);
    ASSERT_GT(expected, 0);
    kit::test::click(editor, middle);

    EXPECT_EQ(openCell(), editor);
    EXPECT_EQ(editor->selectedText().toStdString(), "");
    EXPECT_EQ(editor->cursorPosition(), expected);
    kit::test::typeKeys(QStringLiteral("x"));
    EXPECT_EQ(editor->text().toStdString(), QStringLiteral("old note").insert(expected, u'x').toStdString());
}

// A double click on a code field opens its list, whether the field had the focus or the double
// click enters it; the list gone and the window active again (as the window manager makes it), the
// value the list wrote into the field is selected, so that what is typed replaces it.
TEST_F(ClickRoutes, ADoubleClickOnACodeFieldOpensItsListAndTheValueItGivesIsTypedOver)
{
    for (const bool focused : {true, false}) {
        const char* how = focused ? "the field had the focus" : "the double click entered the field";
        code->setText(QStringLiteral("4100"));
        if (!focused)
            grid->setFocus(Qt::OtherFocusReason);
        kit::test::settle();
        listsOpened = 0;
        kit::test::doubleClick(code, QPoint(code->width() / 2, code->height() / 2));
        EXPECT_EQ(listsOpened, 1) << how;
        kit::test::showWindow(&form);
        ASSERT_EQ(QApplication::focusWidget(), code) << how;
        EXPECT_EQ(code->selectedText().toStdString(), "0") << how;
        kit::test::typeKeys(QStringLiteral("5110"));
        EXPECT_EQ(code->text().toStdString(), "5110") << how;
    }
}

// The window active again after another one leaves the caret where the user left it in a field
// whose text nothing changed meanwhile.
TEST_F(ClickRoutes, AFieldKeepsItsCaretWhenItsWindowIsActiveAgain)
{
    kit::test::click(code, QPoint(code->width() / 2, code->height() / 2));
    kit::test::click(code, QPoint(code->width() / 2, code->height() / 2));
    const int caret = code->cursorPosition();
    ASSERT_EQ(code->selectedText().toStdString(), "");
    {
        QWidget other;
        kit::test::showWindow(&other);
    }
    kit::test::showWindow(&form);
    ASSERT_EQ(QApplication::focusWidget(), code);
    EXPECT_EQ(code->selectedText().toStdString(), "");
    EXPECT_EQ(code->cursorPosition(), caret);
}
