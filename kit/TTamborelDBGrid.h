#pragma once
// The kit's data grid: shows its data source's dataset (read through the engine's grid model,
// which reads only the rows in view, beside the dataset's cursor: painting never moves or posts the
// record being edited, whose row shows it as typed), makes the clicked row the dataset's current
// record (the row being edited stays in edit), and
// reports every mouse press through OnMouseDown after its own handling, also a press that starts
// a row selection, so that a drag can start from any cell. Cells of the columns marked editable
// open for typing on F2, on a typed character or on a click in the current cell, their text
// selected so that typing replaces it; the text is stored in the row's field and posted when the
// cell is left, and a text the field cannot hold is refused with the reason, the row unchanged and
// the cell still open with the focus. A cell left for a control of tag 13 (Exit, Help, a lookup
// button) is closed without being stored or checked, as the edits' exit checks are skipped for
// them. Tab and Shift+Tab go from one typed cell to the next, past the
// read-only ones; Up, Down and the page keys store the cell being typed and go on from it to the
// same cell of another row. A column may name an ellipsis button: it shows at the right
// of that column's cell in the current row, and a click on it stores the cell being typed and
// raises EditButtonClick (a lookup, as F2 there may do).
#include "db/DataSource.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <exception>
#include <memory>
#include <optional>

namespace tamdesk::kit {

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

signals:
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
    void EditButtonClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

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
    bool tellingRefusal_ = false; // the reason of a refused cell is being told
    bool dropping_ = false; // the cell being typed is closed without being stored
};

} // namespace tamdesk::kit
