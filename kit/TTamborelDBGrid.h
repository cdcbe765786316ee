#pragma once
// The kit's data grid: shows its data source's dataset (read through the engine's grid model,
// which reads only the rows in view, beside the dataset's cursor: painting never moves or posts the
// record being edited, whose row shows it as typed), makes the clicked row the dataset's current
// record (the row being edited stays in edit), and
// reports every mouse press through OnMouseDown after its own handling, also a press that starts
// a row selection, so that a drag can start from any cell. Cells of the columns marked editable
// open for typing on F2, on a typed character or as a click in the current cell presses, their
// text selected so that typing replaces it (a click into the cell open places the caret); the text is stored in the row's field and posted when the
// cell is left, and a text the field cannot hold is refused with the reason, the row unchanged and
// the cell still open with the focus. A cell left for a control of tag 13 (Exit, Help, a lookup
// button) stays open with what was typed, neither stored nor checked, as the edits' exit checks
// are skipped for them: the focus coming back to the grid goes back into it, and only giving up the
// entry (DropOpenCell) loses it. Tab and Shift+Tab go from one typed cell to the next, past the
// read-only ones, and never wrap round: off the last cell of the last line they add a line when the
// grid's line adder takes Tab, and otherwise leave the grid, as off its first cell. Up, Down and the page
// keys store the cell being typed and go on from it to the same cell of another row; with a line
// adder, Down on the last line adds a line, and a new line left untouched for another goes. A column
// may name an ellipsis button: it shows at the right
// of that column's cell in the current row, and a click on it stores the cell being typed and
// raises EditButtonClick (a lookup, as F2 there may do).
#include "kit/TTamborelCustomMaskEdit.h"

#include "db/DataSource.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace tamdesk::kit {

// A line refused for want of another of its cells (an amount without its account): the value typed
// stays in the line, which stays being edited, and the grid opens the cell `field` of that line and
// tells the reason in an information box. The line cannot be left until it is whole or given up.
class LineNeedsCell : public InvalidInputError {
public:
    LineNeedsCell(QString field, const QString& reason) : InvalidInputError(reason), field(std::move(field)) {}
    QString field;
};

class TTamborelDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TTamborelDBGrid(QWidget* parent = nullptr);
    ~TTamborelDBGrid() override;

    db::DataSource* DataSource() const { return source_; }
    void setDataSource(db::DataSource* source);

    struct Column {
        QString field;
        QString title;
        int width = 0; // in average characters; 0 keeps the default
        bool editable = false;
        Qt::Alignment alignment = {}; // empty: the style's own
        bool ellipsis = false;
    };
    void setColumns(std::vector<Column> columns);
    // The column given for `field` (in any letter case); nullptr when none was.
    const Column* column(const QString& field) const;
    // The field a model column shows; empty without a dataset.
    QString fieldName(int section) const;
    // Where the ellipsis button of a cell is, in the viewport; empty when the cell has none.
    QRect editButtonRect(const QModelIndex& index) const;
    // The text of the cell being typed stored as leaving the cell stores it, the editor closed; false
    // when the text was refused (the cell stays open with the focus, and the reason is told).
    bool StoreOpenCell();
    // The cell being typed closed without storing what it holds: the entry it belongs to is given up.
    void DropOpenCell();
    // The editor of the cell being typed, with the focus or left for a control of tag 13; none.
    QWidget* openCell() const;
    // The line being edited (on `row`; -1: where the grid shows it), refused for want of
    // `needed.field`: that cell of it opens with the focus and the reason is told once the move
    // under way is over.
    void askForCell(const LineNeedsCell& needed, int row = -1);
    // How the module adds a line (its own rules: the line's defaults, where the focus goes), and
    // the keys that ask for one: Down on the last line, and Tab off its last cell where the lines
    // are added as they are typed.
    enum class AddedBy { Down, DownAndTab };
    void setLineAdder(std::function<void()> addLine, AddedBy keys = AddedBy::DownAndTab)
    {
        addLine_ = std::move(addLine);
        tabAddsLine_ = keys == AddedBy::DownAndTab;
    }

signals:
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
    void EditButtonClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    class Model;
    class Delegate;
    void datasetChanged();
    void rowChosen(int row);
    void keepCurrent(int row, int column);
    // Stores a typed cell in the field of the row and posts it; false when the record's lock was
    // refused.
    bool storeCell(int row, const QString& field, const QString& text);
    struct Refusal {
        QPersistentModelIndex cell;
        std::exception_ptr error;
    };
    void keepRefusedCell(QWidget* editor, const Refusal& refused);
    bool editable(int section) const;
    // The typed cell after (or before) `from` in the order of Tab, on its line or the next; none
    // past the last (or before the first).
    QModelIndex nextTypedCell(const QModelIndex& from, bool forward) const;
    // Tab went off the last typed cell (or Shift+Tab off the first): a line is added, or the grid
    // left.
    void leaveTypedCells(bool forward);
    bool typed() const;
    bool hasEllipsis(int section) const;
    void showColumns();

    QPointer<db::DataSource> source_;
    std::unique_ptr<Model> model_;
    std::vector<Column> columns_;
    bool moving_ = false; // the grid itself is moving the dataset
    bool refreshPending_ = false; // the dataset changed while a cell was being edited
    bool keepingCurrent_ = false; // the grid takes its current cell back after a refresh
    bool cellStored_ = false; // a cell was stored: the next refresh keeps the current cell
    std::optional<Refusal> refusal_; // the cell being left was refused: its editor stays open
    struct Needed {
        int row;
        LineNeedsCell error;
    };
    std::optional<Needed> needed_; // the cell being left was kept, but its line needs another
    bool tellingRefusal_ = false; // the reason of a refused cell is being told
    bool dropping_ = false; // the cell being typed is closed without being stored
    bool storing_ = false; // the cell being typed is stored whatever has the focus
    QPointer<QWidget> editor_; // the last cell editor opened
    std::function<void()> addLine_;
    bool tabAddsLine_ = false;
    bool newLineHolds_ = false; // the line being inserted holds a value typed into it
};

} // namespace tamdesk::kit
