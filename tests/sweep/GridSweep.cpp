// The lines of a window's grid, made and typed as a user makes and types them: two lines by "+" and
// by Down on the last line, every editable cell of both typed over by each route, a list opened by
// F2 and picked from, Up, Down and Enter inside the grid, a third line by Insert, Tab off the last
// cell of the last line and a refused value in each kind of cell.
#include "EntrySweep.h"
#include "SweepLists.h"
#include "WindowWatch.h"

#include "Typing.h"

#include "kit/TTamborelDBGrid.h"

#include "db/Dataset.h"
#include "db/Field.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace tamdesk::test {
namespace {

// Returns the line edit that has the focus inside the grid, which is the open cell's editor. It
// returns null when the grid itself has the focus (the cell is closed), when the focus is outside
// the grid, or when the focused widget is not a QLineEdit.
QLineEdit* editorOf(kit::TTamborelDBGrid* grid)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && focus != grid && grid->isAncestorOf(focus) ? qobject_cast<QLineEdit*>(focus) : nullptr;
}

// True while the grid or any widget inside it has the focus. It tells whether a key or a pick left
// the keys in this grid.
bool inThisGrid(kit::TTamborelDBGrid* grid)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == grid || grid->isAncestorOf(focus));
}

// Keeps the columns whose cell on this row the model flags as editable and that are shown with a
// width above zero, so the cell has a rectangle to click. The columns are in model order, so
// front() is the leftmost editable cell and back() is the rightmost, which tabOffLastCell and the
// line check after Tab rely on.
std::vector<int> editableColumns(kit::TTamborelDBGrid* grid, int row)
{
    std::vector<int> columns;
    QAbstractItemModel* model = grid->model();
    for (int column = 0; column < model->columnCount(); ++column)
        if ((model->flags(model->index(row, column)) & Qt::ItemIsEditable) && !grid->isColumnHidden(column)
            && grid->columnWidth(column) > 0)
            columns.push_back(column);
    return columns;
}

// Whether any column of the grid is typed in.
bool typedIn(kit::TTamborelDBGrid* grid)
{
    // Goes by the grid's own column settings, looked up by field name, not by the model's flags. A
    // grid with no editable column is left out of the sweep.
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        if (const kit::TTamborelDBGrid::Column* given = grid->column(grid->fieldName(column)); given && given->editable)
            return true;
    return false;
}

std::string title(kit::TTamborelDBGrid* grid, int column)
{
    // The column's header text, used in failure lines and in the names of visited cells.
    return grid->model()->headerData(column, Qt::Horizontal).toString().toStdString();
}

std::string cellName(kit::TTamborelDBGrid* grid, int row, int column)
{
    return nameOf(grid) + "[" + title(grid, column) + "] line " + std::to_string(row + 1);
}


// What the other lines hold in a column: a code typed over a line's is one they do not hold (an
// invoice is paid once per cheque).
QStringList otherLines(kit::TTamborelDBGrid* grid, int row, int column)
{
    // The row being typed is left out, so its own value does not count as held. In a grid of one
    // line the list is empty.
    QStringList held;
    for (int other = 0; other < grid->model()->rowCount(); ++other)
        if (other != row)
            held << grid->model()->index(other, column).data(Qt::DisplayRole).toString().trimmed();
    return held;
}

// The cell made current as a click on it makes it (a click in another cell closes the one open).
void makeCurrent(kit::TTamborelDBGrid* grid, int row, int column)
{
    // A window whose list or question the sweep closed is made active again, as the user's click
    // would.
    keepActive(grid->window());
    // Returns early when the cell is already current and the grid has the keys, because a click on
    // the current cell would open it, not just make it current.
    const QModelIndex cell = grid->model()->index(row, column);
    if (grid->currentIndex() == cell && inThisGrid(grid))
        return;
    // Scrolled into view first, so the centre of its visual rectangle lies inside the viewport
    // where the click lands.
    grid->scrollTo(cell);
    kit::test::click(grid->viewport(), grid->visualRect(cell).center());
}

// The cell made current with the grid closed, as the arrow keys leave it, for a route that is a
// key (a click on a selected cell would open it a moment later).
void closedAt(kit::TTamborelDBGrid* grid, int row, int column)
{
    // The focus is put on the grid itself, after any open cell is passed to StoreOpenCell, so
    // editorOf gives null and the key route that follows starts from the grid. settle lets the
    // queued events of the move run before the key is pressed.
    keepActive(grid->window());
    if (editorOf(grid))
        grid->StoreOpenCell();
    grid->setFocus(Qt::OtherFocusReason);
    grid->setCurrentIndex(grid->model()->index(row, column));
    kit::test::settle();
}

// A click in the current cell opens it.
void clickOpen(kit::TTamborelDBGrid* grid, int row, int column)
{
    // makeCurrent may itself click, but that click only makes the cell current. The loop then
    // clicks at most twice more until an editor shows. If none shows, the caller finds editorOf
    // null.
    makeCurrent(grid, row, column);
    const QModelIndex cell = grid->model()->index(row, column);
    // Each wait lasts up to the double-click interval plus 300 ms. Its result is ignored because
    // the loop condition checks editorOf again.
    for (int click = 0; click < 2 && !editorOf(grid); ++click) {
        kit::test::click(grid->viewport(), grid->visualRect(cell).center());
        // The grid opens the cell once no second click can make the click a double click.
        (void)QTest::qWaitFor([&] { return editorOf(grid) != nullptr; }, QApplication::doubleClickInterval() + 300);
    }
}

} // namespace

// Looks the column's field up in the dataset of the grid's data source by name. Without a data
// source, a dataset or such a field, the kind carries only the name.
FieldKind EntrySweep::cellKind(kit::TTamborelDBGrid* grid, int column) const
{
    const QString name = grid->fieldName(column);
    db::Dataset* dataset = grid->DataSource() ? grid->DataSource()->dataset() : nullptr;
    db::Field* field = dataset ? dataset->findField(name.toStdString()) : nullptr;
    if (field)
        return kindOf(*field, known);
    FieldKind kind;
    kind.name = name.toStdString();
    return kind;
}

void EntrySweep::sweepGrid(kit::TTamborelDBGrid* grid, const std::string& where)
{
    // A grid with no model, a disabled grid, or one with no typed-in column is not swept.
    if (!grid->model() || !grid->isEnabled() || !typedIn(grid))
        return;
    // Grids listed in fixedLines get no new lines; only the lines they already hold are typed
    // over.
    const bool fixed = fixedLines.count(GetParam() + " " + nameOf(grid)) > 0;
    // Line 1 by "+" (or Insert in an empty grid), typed; line 2 by Down on it, typed.
    if (!fixed && !addLine(grid, "+", where))
        return;
    // Each row is checked against the row count, since a fixed grid, or one where adding failed,
    // may hold fewer lines.
    if (grid->model()->rowCount() > 0)
        typeIntoCells(grid, 0, where);
    if (!fixed && !addLine(grid, "Down", where))
        return;
    if (grid->model()->rowCount() > 1)
        typeIntoCells(grid, 1, where);
    if (grid->model()->rowCount() < 2)
        return;
    pickFromList(grid, 1, where);
    upDownEnter(grid, where);
    refuseInCells(grid, where);
    // A third line by the grid's own key, from a line made current by a click.
    if (!fixed)
        addLine(grid, "Insert", where);
    tabOffLastCell(grid, where);
}

// The "+" button is clicked when it is shown and enabled. With no "+" and lines present, nothing
// is added. An empty grid gets Insert. Otherwise Down or Insert is pressed from a current cell.
// The result tells whether any line exists, not whether the add passed, so typing goes on after a
// failed add.
bool EntrySweep::addLine(kit::TTamborelDBGrid* grid, const std::string& key, const std::string& where)
{
    const std::string at = where + " " + nameOf(grid) + " " + key;
    const int rows = grid->model()->rowCount();
    // The grid's lines have their own navigator, and its nbInsert button is the "+" that is meant
    // here.
    QWidget* lines = grid->window()->findChild<QWidget*>("DBNavigator2");
    auto* plus = lines ? lines->findChild<QToolButton*>("nbInsert") : nullptr;
    if (key == "+" && plus && plus->isVisible() && plus->isEnabled()) {
        kit::test::click(plus, plus->rect().center());
    } else if (key == "+" && rows > 0) {
        return true; // no "+": the lines shown are typed over, then Down adds one
    } else if (rows == 0) {
        keepActive(grid->window());
        // A click near the top-left corner of an empty viewport gives the grid the keys for
        // Insert.
        kit::test::click(grid->viewport(), {8, 8});
        kit::test::pressKey(Qt::Key_Insert);
    } else {
        // Down starts from the last line, so it moves past the end. Insert starts from the first
        // line.
        const int row = key == "Down" ? rows - 1 : 0;
        const std::vector<int> columns = editableColumns(grid, row);
        if (columns.empty())
            return false;
        makeCurrent(grid, row, columns.front());
        if (key == "Insert" && editorOf(grid))
            grid->StoreOpenCell();
        kit::test::pressKey(key == "Down" ? Qt::Key_Down : Qt::Key_Insert);
    }
    // Exactly one line must be added, with the keys in the grid on the new last line. For example,
    // with rows 2, Down on row 1 must leave 3 rows and row 2 current.
    const bool added = grid->model()->rowCount() == rows + 1 && inThisGrid(grid)
                       && grid->currentIndex().row() == grid->model()->rowCount() - 1;
    EXPECT_TRUE(added) << at << ": " << grid->model()->rowCount() - rows << " line(s) added, the keys go to "
                       << placeOf(QApplication::focusWidget());
    count.pairs += added;
    return grid->model()->rowCount() > 0;
}

void EntrySweep::typeIntoCells(kit::TTamborelDBGrid* grid, int row, const std::string& where)
{
    // Each editable column is reached by four routes. The loop stops once the window closes or the
    // row is gone.
    for (int column : editableColumns(grid, row))
        for (const char* route : {"F2", "typing", "click", "second click"})
            if (grid->window()->isVisible() && row < grid->model()->rowCount())
                count.pairs += typeIntoCell(grid, row, column, route, where);
}

// F2 and typing start with the cell closed. The click routes open it with clickOpen. The typed
// value is chosen to differ from the cell's shown text and from the other lines.
bool EntrySweep::typeIntoCell(kit::TTamborelDBGrid* grid, int row, int column, const char* route, const std::string& where)
{
    const std::string cell = cellName(grid, row, column);
    const std::string at = where + " " + cell + " by " + route;
    const FieldKind kind = cellKind(grid, column);
    const QString shown = grid->model()->index(row, column).data(Qt::DisplayRole).toString();
    const QString value = differentValue(kind, shown, otherLines(grid, row, column));
    const std::string name = route;
    const size_t listsBefore = watch_->strays.size();
    if (name == "F2" || name == "typing") {
        closedAt(grid, row, column);
        if (name == "F2")
            kit::test::pressKey(Qt::Key_F2);
        else
            kit::test::typeKeys(value.left(1));
    } else {
        clickOpen(grid, row, column);
    }
    // F2 in a column with a list opens the list: the pick is checked on its own.
    if (watch_->strays.size() != listsBefore)
        return true;
    QLineEdit* editor = editorOf(grid);
    if (!editor) {
        ADD_FAILURE() << at << (name == "typing" ? " '" + value.left(1).toStdString() + "'" : std::string())
                      << ": no cell opens, the keys go to " << placeOf(QApplication::focusWidget());
        return false;
    }
    count.visited.insert(nameOf(grid) + "[" + title(grid, column) + "]");
    const std::string place = placeOf(editor);
    const size_t told = responder.requests().size();
    int from = 0;
    // Typing opens the cell with the first character, so the loop below types from the second.
    if (name == "typing") {
        from = 1;
    } else if (name == "second click" && editor->text().size() >= 2) {
        // A click in the middle of the open editor must leave no selection and the caret where
        // cursorPositionAt predicts. The text is then selected in full, so the value replaces it.
        const QPoint middle(editor->width() / 2, editor->height() / 2);
        const int expected = editor->cursorPositionAt(middle);
        kit::test::click(editor, middle);
        const bool caret = editorOf(grid) == editor && editor->selectedText().isEmpty() && editor->cursorPosition() == expected;
        EXPECT_TRUE(caret) << at << ": selected '" << editor->selectedText().toStdString() << "', caret at "
                           << editor->cursorPosition() << " of '" << editor->text().toStdString() << "', clicked at " << expected;
        if (!caret || editorOf(grid) != editor)
            return false;
        editor->selectAll();
    } else if (editor->selectedText() != editor->text()) {
        ADD_FAILURE() << at << ": selected '" << editor->selectedText().toStdString() << "' of '"
                      << editor->text().toStdString() << "', the keys typed go beside it";
        editor->selectAll();
    }
    for (int i = from; i < value.size(); ++i) {
        kit::test::typeKeys(value.mid(i, 1));
        if (placeOf(QApplication::focusWidget()) != place) {
            ADD_FAILURE() << at << ": typing '" << value.toStdString() << "', the keys went from " << place << " to "
                          << placeOf(QApplication::focusWidget()) << " after '" << value.left(i + 1).toStdString() << "'";
            return false;
        }
    }
    bool ok = showsTyped(editor->text(), value, kind.kind);
    EXPECT_TRUE(ok) << at << ": typed '" << value.toStdString() << "' over '" << shown.toStdString() << "', shows '"
                    << editor->text().toStdString() << "'";
    // Tab leaves the cell. Any message told after it means the value was refused.
    kit::test::pressKey(Qt::Key_Tab);
    if (responder.requests().size() != told) {
        ADD_FAILURE() << at << ": '" << value.toStdString() << "' refused: " << responder.requests().back().text.toStdString();
        return false;
    }
    const QString stored = grid->model()->index(row, column).data(Qt::DisplayRole).toString();
    const bool kept = showsTyped(stored, value, kind.kind);
    EXPECT_TRUE(kept) << at << ": typed '" << value.toStdString() << "', the line shows '" << stored.toStdString() << "'";
    const int now = grid->currentIndex().row();
    // Tab may move to the next line only from the last editable column, or when it takes the keys
    // out of the grid. For example, with editable columns {1, 3}, Tab from column 3 of row 0 may
    // land on row 1.
    const bool sameLine = !inThisGrid(grid) || now == row || column == editableColumns(grid, row).back();
    EXPECT_TRUE(sameLine) << at << ": Tab took the keys to line " << now + 1;
    return ok && kept && sameLine;
}

void EntrySweep::pickFromList(kit::TTamborelDBGrid* grid, int row, const std::string& where)
{
    for (int column : editableColumns(grid, row)) {
        const FieldKind kind = cellKind(grid, column);
        const kit::TTamborelDBGrid::Column* given = grid->column(grid->fieldName(column));
        // A column has a list when its grid column is marked with an ellipsis, or when its kind's
        // codes are the products, product lines or purchases.
        const bool list = (given && given->ellipsis) || kind.codes == &known.products || kind.codes == &known.productLines
                          || kind.codes == &known.purchases;
        // F2 on the cell, and F2 while typing in it.
        for (const bool open : {false, true}) {
            if (!list || row >= grid->model()->rowCount() || !grid->window()->isVisible())
                continue;
            const std::string at = where + " " + cellName(grid, row, column) + (open ? " by F2 in the open cell" : " by F2");
            if (open)
                clickOpen(grid, row, column);
            else
                closedAt(grid, row, column);
            const size_t listsBefore = watch_->strays.size();
            // pickNext is set only for this F2 press and the wait of up to 200 ms that follows,
            // then cleared.
            watch_->pickNext = true;
            kit::test::pressKey(Qt::Key_F2);
            (void)QTest::qWaitFor([&] { return watch_->strays.size() != listsBefore; }, 200);
            watch_->pickNext = false;
            kit::test::settle();
            if (watch_->strays.size() == listsBefore) {
                ADD_FAILURE() << at << ": no list opens, the keys go to " << placeOf(QApplication::focusWidget());
                continue;
            }
            // The list gone, the window is active again as the window manager makes it.
            keepActive(grid->window());
            // In grids listed in pickAppends the pick lands on the last line. Elsewhere it lands
            // on the line it was made from.
            const int lands = pickAppends.count(GetParam() + " " + nameOf(grid)) ? grid->model()->rowCount() - 1 : row;
            const bool back = inThisGrid(grid) && grid->currentIndex().row() == lands;
            EXPECT_TRUE(back) << at << ": after the pick the keys go to " << placeOf(QApplication::focusWidget());
            count.pairs += back;
            count.visited.insert(nameOf(grid) + "[" + title(grid, column) + "] list");
        }
    }
}

void EntrySweep::upDownEnter(kit::TTamborelDBGrid* grid, const std::string& where)
{
    const std::vector<int> columns = editableColumns(grid, 1);
    if (columns.empty())
        return;
    keepActive(grid->window());
    const struct {
        const char* name;
        Qt::Key key;
        int row; // the line the keys go to
    } steps[] = {{"Up", Qt::Key_Up, 0}, {"Down", Qt::Key_Down, 1}, {"Enter", Qt::Key_Return, -1}};
    clickOpen(grid, 1, columns.front());
    for (const auto& step : steps) {
        const std::string from = placeOf(QApplication::focusWidget());
        kit::test::pressKey(step.key);
        const bool inside = inThisGrid(grid) && (step.row < 0 || grid->currentIndex().row() == step.row);
        EXPECT_TRUE(inside) << where << " " << nameOf(grid) << " " << step.name << " in " << from
                            << ": the keys go to " << placeOf(QApplication::focusWidget());
        count.pairs += inside;
        if (!inside)
            return;
    }
}

void EntrySweep::tabOffLastCell(kit::TTamborelDBGrid* grid, const std::string& where)
{
    const int last = grid->model()->rowCount() - 1;
    const std::vector<int> columns = editableColumns(grid, last);
    if (columns.empty())
        return;
    clickOpen(grid, last, columns.back());
    if (!editorOf(grid))
        return;
    const std::string from = placeOf(QApplication::focusWidget());
    kit::test::pressKey(Qt::Key_Tab);
    // Only a move back to an earlier line fails. Leaving the grid, staying on the last line, or
    // reaching a newly added one all pass.
    const bool onward = !inThisGrid(grid) || grid->currentIndex().row() >= last;
    EXPECT_TRUE(onward) << where << " " << nameOf(grid) << " Tab off the last cell of the last line (" << from
                        << "): the keys go back to " << placeOf(QApplication::focusWidget());
    count.pairs += onward;
}

void EntrySweep::refuseInCells(kit::TTamborelDBGrid* grid, const std::string& where)
{
    // Each value kind is refused once per grid. Of two Amount columns, only the first is tried.
    std::set<ValueKind> tried;
    for (int column : editableColumns(grid, 1)) {
        const FieldKind kind = cellKind(grid, column);
        const QString wrong = refusedValue(kind);
        if (wrong.isEmpty() || !tried.insert(kind.kind).second || !grid->window()->isVisible())
            continue;
        const std::string at = where + " " + cellName(grid, 1, column) + " refused";
        closedAt(grid, 1, column);
        const size_t told = responder.requests().size();
        kit::test::typeKeys(wrong);
        if (!editorOf(grid)) {
            ADD_FAILURE() << at << ": typing opens no cell, the keys go to " << placeOf(QApplication::focusWidget());
            continue;
        }
        const std::string place = placeOf(QApplication::focusWidget());
        kit::test::pressKey(Qt::Key_Tab);
        QLineEdit* editor = editorOf(grid);
        // The refusal must be told exactly once, with the same cell still open and its whole text
        // selected.
        const bool once = responder.requests().size() == told + 1;
        const bool back = editor && placeOf(editor) == place && editor->selectedText() == editor->text();
        EXPECT_TRUE(once) << at << ": '" << wrong.toStdString() << "' told " << responder.requests().size() - told << " times";
        EXPECT_TRUE(back) << at << ": the keys go to " << placeOf(QApplication::focusWidget()) << ", selected '"
                          << (editor ? editor->selectedText().toStdString() : std::string()) << "'";
        count.pairs += once && back;
        count.refused += once && back;
        if (!back)
            continue;
        // Empty shown text is passed with the other lines, and the value is typed over the
        // selection and stored by Tab, so the line is left holding a value the grid takes.
        kit::test::typeKeys(differentValue(kind, QString(), otherLines(grid, 1, column)));
        kit::test::pressKey(Qt::Key_Tab);
    }
}

} // namespace tamdesk::test
