#include "kit/TTamborelDBGrid.h"

#include "kit/FieldEntry.h"
#include "kit/FieldRefusal.h"
#include "kit/LockQuestion.h"
#include "kit/ShownText.h"

#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "db/ServerAction.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace tamdesk::kit {

// The engine's grid model with the grid's columns, titles and editable cells.
class TTamborelDBGrid::Model : public db::DatasetModel {
public:
    using DatasetModel::DatasetModel;
    db::Dataset* dataset = nullptr;
    bool open = false;
    const std::vector<Column>* columns = nullptr;
    TTamborelDBGrid* grid = nullptr;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::TextAlignmentRole)
            return alignment(index.column());
        // The editor starts from the text the cell shows.
        return DatasetModel::data(index, role == Qt::EditRole ? Qt::DisplayRole : role);
    }

    QVariant alignment(int section) const
    {
        const QString name = fieldName(section);
        for (const Column& column : *columns)
            if (column.alignment && column.field.compare(name, Qt::CaseInsensitive) == 0)
                return QVariant::fromValue(column.alignment | Qt::AlignVCenter);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        const Qt::ItemFlags flags = DatasetModel::flags(index);
        return index.isValid() && grid->editable(index.column()) ? flags | Qt::ItemIsEditable : flags;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || !index.isValid() || !grid->editable(index.column()))
            return false;
        if (value.toString() == data(index, Qt::DisplayRole).toString())
            return true; // left unchanged: nothing to store
        const QString field = fieldName(index.column());
        try {
            return grid->storeCell(index.row(), field, value.toString());
        } catch (const LineNeedsCell& needed) {
            grid->needed_ = Needed{index.row(), needed};
            return true;
        } catch (...) {
            grid->refusal_ = Refusal{index, std::current_exception()};
            return false;
        }
    }

    QString fieldName(int section) const
    {
        return DatasetModel::headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const QVariant name = DatasetModel::headerData(section, orientation, role);
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return name;
        for (const Column& column : *columns)
            if (column.field.compare(name.toString(), Qt::CaseInsensitive) == 0)
                return column.title;
        return name;
    }
};

// A cell's editor takes no more characters than a text field holds, as the data-aware edit does.
class TTamborelDBGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TTamborelDBGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        grid_.editor_ = editor;
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line && grid_.model_) {
            const db::Field& field = grid_.model_->dataset->field(grid_.model_->fieldName(index.column()).toStdString());
            if (field.type() == db::FieldType::String && field.size() > 0)
                line->setMaxLength(field.size());
        }
        return editor;
    }

    // Rows read again under an open cell bring it what was stored meanwhile (a line worked out again
    // as its cells are stored); what the user typed there stays.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line) {
            QStyledItemDelegate::setEditorData(editor, index);
            return;
        }
        if (!line->isModified())
            showText(*line, index.data(Qt::EditRole).toString());
    }

    // The ellipsis button over the right of its cell; the cell's text stays beside it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect button = grid_.editButtonRect(index);
        if (button.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem text = option;
        text.rect.setRight(button.left() - 1);
        QStyledItemDelegate::paint(painter, text, index);
        QStyleOptionButton look;
        look.initFrom(grid_.viewport());
        look.rect = button;
        look.text = QStringLiteral("...");
        look.state |= QStyle::State_Raised;
        grid_.style()->drawControl(QStyle::CE_PushButton, &look, painter, grid_.viewport());
    }

    // The editor leaves the button free, so that it can be clicked while a cell is typed.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        if (const QRect button = grid_.editButtonRect(index); !button.isEmpty())
            editor->setGeometry(editor->geometry().adjusted(0, 0, -button.width(), 0));
    }

private:
    TTamborelDBGrid& grid_;
};

TTamborelDBGrid::TTamborelDBGrid(QWidget* parent) : QTableView(parent)
{
    setItemDelegate(new Delegate(*this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

TTamborelDBGrid::~TTamborelDBGrid()
{
    setModel(nullptr);
}

void TTamborelDBGrid::setDataSource(db::DataSource* source)
{
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &db::DataSource::dataChanged, this, &TTamborelDBGrid::datasetChanged);
        connect(source_, &db::DataSource::stateChanged, this, &TTamborelDBGrid::datasetChanged);
        connect(source_, &db::DataSource::stateChanged, this, [this] {
            if (!moving_)
                newLineHolds_ = false; // a line added, posted or given up by the module
        });
        connect(source_, &db::DataSource::fieldChanged, this, [this] {
            if (model_)
                model_->editedRecordChanged();
        });
    }
    datasetChanged();
}

// A new model when the dataset or its fields change (open, close), otherwise a fresh count.
void TTamborelDBGrid::datasetChanged()
{
    if (moving_)
        return;
    // A cell left open for a control of tag 13 goes with the dataset it was typed for. One still
    // being typed stays as it is: closing it would hand the focus to the grid, whose window is
    // closing or starting afresh, and the grid would act on the dataset that is gone.
    const QWidget* cell = openCell();
    if (cell && !cell->hasFocus() && !(source_ && source_->dataset() && source_->dataset()->isOpen()))
        DropOpenCell();
    // A fresh model would take the open editor and its text away: the rows are read again under it
    // (as cells are stored while the user tabs along a row), and the model is renewed once it closes.
    if (state() == EditingState) {
        refreshPending_ = true;
        if (model_)
            ui::guarded([this] { model_->reread(); });
        return;
    }
    refreshPending_ = false;
    ui::guarded([this] {
        db::Dataset* dataset = source_ ? source_->dataset() : nullptr;
        const bool open = dataset && dataset->isOpen();
        if (model_ && model_->dataset == dataset && model_->open == open) {
            const QModelIndex current = currentIndex();
            model_->refresh();
            showColumns(); // a reset model forgets the hidden sections
            if (std::exchange(cellStored_, false))
                keepCurrent(current.row(), current.column());
            return;
        }
        setModel(nullptr);
        model_.reset();
        if (!dataset)
            return;
        model_ = std::make_unique<Model>(*dataset);
        model_->dataset = dataset;
        model_->open = open;
        model_->columns = &columns_;
        model_->grid = this;
        setModel(model_.get());
        showColumns();
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) { rowChosen(current.row()); });
    });
}

void TTamborelDBGrid::setColumns(std::vector<Column> columns)
{
    columns_ = std::move(columns);
    const bool editing = std::any_of(columns_.begin(), columns_.end(), [](const Column& c) { return c.editable; });
    setEditTriggers(editing ? EditKeyPressed | AnyKeyPressed : NoEditTriggers);
    showColumns();
}

const TTamborelDBGrid::Column* TTamborelDBGrid::column(const QString& field) const
{
    for (const Column& column : columns_)
        if (column.field.compare(field, Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

QString TTamborelDBGrid::fieldName(int section) const
{
    return model_ ? model_->fieldName(section) : QString();
}

bool TTamborelDBGrid::editable(int section) const
{
    if (!model_)
        return false;
    const QString name = model_->fieldName(section);
    for (const Column& column : columns_)
        if (column.editable && column.field.compare(name, Qt::CaseInsensitive) == 0)
            return model_->dataset->field(name.toStdString()).kind() == db::FieldKind::Data;
    return false;
}

bool TTamborelDBGrid::hasEllipsis(int section) const
{
    if (!model_)
        return false;
    const QString name = model_->fieldName(section);
    return std::any_of(columns_.begin(), columns_.end(), [&](const Column& column) {
        return column.ellipsis && column.field.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QRect TTamborelDBGrid::editButtonRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() != currentIndex().row() || !hasEllipsis(index.column()))
        return {};
    const QRect cell = visualRect(index);
    const int width = std::min(cell.height() + 2, cell.width() / 2);
    return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
}

QWidget* TTamborelDBGrid::openCell() const
{
    return state() == EditingState && editor_ && editor_->isVisible() ? editor_.data() : nullptr;
}

bool TTamborelDBGrid::StoreOpenCell()
{
    QWidget* editor = openCell();
    if (!editor)
        return true;
    QScopedValueRollback guard(storing_, true);
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return state() != EditingState;
}

bool TTamborelDBGrid::storeCell(int row, const QString& field, const QString& text)
{
    db::Dataset& dataset = *model_->dataset;
    const db::ServerActionScope action(db::ServerAction::StoreCell);
    // The grid shows the stored row once the editor is closed, not while the row is changed.
    QScopedValueRollback guard(moving_, true);
    refreshPending_ = true;
    // A row the program already holds in edit or insert (a new line) is typed in place: moving
    // would post it before its cell is stored.
    const bool heldOpen = dataset.isEditing() && row == model_->editedRow();
    if (!heldOpen)
        dataset.moveToPosition(row); // a line still being edited and refused stays where it is

    // Edit takes the record's lock; Abort on a record locked elsewhere leaves the row as it was.
    if (!EditWithLockQuestion(dataset))
        return false;
    db::Field& stored = dataset.field(field.toStdString());
    const db::Value before = stored.value();
    try {
        StoreFieldText(stored, text);
        dataset.post();
        cellStored_ = true;
    } catch (const LineNeedsCell&) {
        newLineHolds_ = dataset.state() == db::DatasetState::Insert;
        throw; // what was typed stays in the line, which stays being edited
    } catch (...) {
        // What the grid opened it gives up; a row held open stays so, without the refused text.
        if (heldOpen)
            stored.setValue(before);
        else
            dataset.cancel();
        throw;
    }
    return true;
}

// Only the chosen fields, in the chosen order; their titles come from the model.
void TTamborelDBGrid::showColumns()
{
    if (!model_)
        return;
    QHeaderView* header = horizontalHeader();
    const int count = model_->columnCount();
    for (int section = 0; section < count; ++section) {
        header->moveSection(header->visualIndex(section), section);
        setColumnHidden(section, false);
    }
    if (columns_.empty())
        return;
    std::vector<bool> shown(size_t(count), false);
    int visual = 0;
    for (const Column& column : columns_) {
        for (int section = 0; section < count; ++section) {
            const QString name = model_->DatasetModel::headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
            if (name.compare(column.field, Qt::CaseInsensitive) != 0)
                continue;
            header->moveSection(header->visualIndex(section), visual++);
            shown[size_t(section)] = true;
            if (column.width > 0)
                header->resizeSection(section, column.width * fontMetrics().averageCharWidth() + 8);
        }
    }
    for (int section = 0; section < count; ++section)
        setColumnHidden(section, !shown[size_t(section)]);
    emit model_->headerDataChanged(Qt::Horizontal, 0, count - 1);
}

bool TTamborelDBGrid::typed() const
{
    return model_ && editTriggers() != NoEditTriggers;
}

// In a grid whose cells are typed, Tab and Shift+Tab pass over the read-only cells: they take no
// keys, and what the user typed there, thinking to be in the next amount, would be lost. Nor do
// they wrap round: the account typed after a Tab off the last line would replace the first line's.
QModelIndex TTamborelDBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if ((action == MoveNext || action == MovePrevious) && typed())
        return nextTypedCell(currentIndex(), action == MoveNext);
    return QTableView::moveCursor(action, modifiers);
}

QModelIndex TTamborelDBGrid::nextTypedCell(const QModelIndex& from, bool forward) const
{
    const QHeaderView* header = horizontalHeader();
    const int columns = header->count();
    const int rows = model_->rowCount();
    int row = from.isValid() ? from.row() : (forward ? 0 : rows - 1);
    int visual = from.isValid() ? header->visualIndex(from.column()) : (forward ? -1 : columns);
    while (true) {
        visual += forward ? 1 : -1;
        if (visual >= columns) {
            visual = 0;
            ++row;
        } else if (visual < 0) {
            visual = columns - 1;
            --row;
        }
        if (row < 0 || row >= rows)
            return {};
        const int section = header->logicalIndex(visual);
        if (!isColumnHidden(section) && editable(section))
            return model_->index(row, section);
    }
}

void TTamborelDBGrid::leaveTypedCells(bool forward)
{
    if (forward && addLine_ && tabAddsLine_) {
        ui::guarded(addLine_);
        return;
    }
    QAbstractScrollArea::focusNextPrevChild(forward);
}

// Tab on the grid itself, no cell being typed: off the last typed cell as off an open one.
bool TTamborelDBGrid::focusNextPrevChild(bool next)
{
    if (typed() && currentIndex().isValid() && !nextTypedCell(currentIndex(), next).isValid()) {
        leaveTypedCells(next);
        return true;
    }
    return QTableView::focusNextPrevChild(next);
}

void TTamborelDBGrid::keyPressEvent(QKeyEvent* event)
{
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    // The cell being typed is stored before the grid moves off it, so that the rows read again
    // after the store leave the grid where it was, to move on from there.
    const bool lineKey = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down
                         || event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    if (lineKey && openCell() && !StoreOpenCell()) {
        event->accept();
        return;
    }
    if (addLine_ && plain && event->key() == Qt::Key_Down && model_
        && currentIndex().row() + 1 >= model_->rowCount()) {
        event->accept();
        if (StoreOpenCell())
            ui::guarded(addLine_);
        return;
    }
    QTableView::keyPressEvent(event);
}

// The focus back in the grid goes back to the cell left open for a control of tag 13.
void TTamborelDBGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    if (QWidget* cell = openCell())
        cell->setFocus(event->reason());
}

void TTamborelDBGrid::DropOpenCell()
{
    QWidget* editor = openCell();
    if (!editor)
        return;
    QScopedValueRollback guard(dropping_, true);
    closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

namespace {
// Exit, Help, Cancel and the lookup buttons carry the tag 13: the field left for them is not checked.
bool focusSkipsChecks()
{
    const QWidget* goingTo = QApplication::focusWidget();
    return goingTo && goingTo->property("tag").toInt() == 13;
}
} // namespace

void TTamborelDBGrid::commitData(QWidget* editor)
{
    // The message about a refused cell takes the activation from the window, which would store the
    // cell again. A cell left for Exit or Help is neither stored nor checked: it stays open.
    if (!tellingRefusal_ && !dropping_ && (storing_ || !focusSkipsChecks()))
        QTableView::commitData(editor);
}

void TTamborelDBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (tellingRefusal_)
        return;
    if (auto refused = std::exchange(refusal_, std::nullopt)) {
        keepRefusedCell(editor, *refused);
        return;
    }
    if (auto needed = std::exchange(needed_, std::nullopt)) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (refreshPending_)
            datasetChanged();
        askForCell(needed->error, needed->row);
        return;
    }
    // What was typed waits in its cell while the user looks at Help or a list.
    if (!storing_ && !dropping_ && hint == QAbstractItemDelegate::NoHint && focusSkipsChecks())
        return;
    const bool tabbing = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    const bool forward = hint == QAbstractItemDelegate::EditNextItem;
    const bool offTheEnd = tabbing && typed() && !nextTypedCell(currentIndex(), forward).isValid();
    QTableView::closeEditor(editor, hint);
    if (refreshPending_)
        datasetChanged();
    if (offTheEnd)
        leaveTypedCells(forward);
}

void TTamborelDBGrid::askForCell(const LineNeedsCell& needed, int row)
{
    if (row < 0 && model_)
        row = model_->editedRow() >= 0 ? model_->editedRow() : currentIndex().row();
    int section = 0;
    while (model_ && section < model_->columnCount() && fieldName(section).compare(needed.field, Qt::CaseInsensitive) != 0)
        ++section;
    const QString reason = QString::fromUtf8(needed.what());
    const auto tell = [reason] { ui::messageDlg(reason, ui::DialogType::Information, {l10n::MsgButton::Ok}); };
    if (row < 0 || section >= model_->columnCount()) {
        refuseOnLeave(this, tell);
        return;
    }
    const QModelIndex cell = model_->index(row, section);
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    setFocus(Qt::OtherFocusReason);
    edit(cell);
    QWidget* opened = openCell();
    refuseOnLeave(opened ? opened : static_cast<QWidget*>(this), tell);
}

// A cell whose text was refused stays open and current with the focus, its text selected to be
// typed over, so that what the user types next goes to it and not to the cell after it. The reason
// is told once the key, click or focus move that left the cell is over and the focus is back.
void TTamborelDBGrid::keepRefusedCell(QWidget* editor, const Refusal& refused)
{
    if (refused.cell.isValid() && currentIndex() != refused.cell)
        selectionModel()->setCurrentIndex(refused.cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const auto selectText = [](QWidget* cell) {
        if (auto* line = qobject_cast<QLineEdit*>(cell))
            line->selectAll();
    };
    selectText(editor);
    QPointer<TTamborelDBGrid> self(this);
    QPointer<QWidget> cell(editor);
    refuseOnLeave(editor, [self, cell, selectText, error = refused.error] {
        if (!self)
            return;
        self->tellingRefusal_ = true;
        ui::handleException(error); // the module's handler may close the module and the grid with it
        if (!self)
            return;
        self->tellingRefusal_ = false;
        if (cell) {
            cell->setFocus(Qt::OtherFocusReason);
            selectText(cell);
        }
    });
}

// A reset model forgets the current cell: after a cell was stored, the grid takes it back (on the
// last row when rows went), so that the keys go on from the cell the user was on. The dataset,
// which the store left on that row, stays where it is. After any other change the dataset may have
// moved on its own, and the grid has no current cell, as before.
void TTamborelDBGrid::keepCurrent(int row, int column)
{
    const int rows = model_->rowCount();
    if (row < 0 || column < 0 || rows == 0)
        return;
    QScopedValueRollback guard(keepingCurrent_, true);
    selectionModel()->setCurrentIndex(model_->index(std::min(row, rows - 1), column),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TTamborelDBGrid::rowChosen(int row)
{
    // The record being edited stays in edit while its own row is chosen.
    if (!model_ || keepingCurrent_ || row < 0 || row == model_->editedRow())
        return;
    QScopedValueRollback guard(moving_, true);
    const int held = model_->editedRow();
    ui::guarded([&] {
        const db::ServerActionScope action(db::ServerAction::Read);
        try {
            // A new line left as it was added is not kept, as though it had never been asked for.
            db::Dataset& dataset = *model_->dataset;
            if (dataset.state() == db::DatasetState::Insert && !newLineHolds_) {
                const int column = currentIndex().column();
                dataset.cancel();
                moving_ = false;
                datasetChanged();
                moving_ = true;
                if (row >= model_->rowCount())
                    return;
                keepCurrent(row, column);
            }
            dataset.moveToPosition(row);
        } catch (const LineNeedsCell& needed) {
            // The line being left stays as it is, and the grid goes back to it once this move is over.
            QMetaObject::invokeMethod(
                this, [this, needed, held] { askForCell(needed, held); }, Qt::QueuedConnection);
        }
    });
}

void TTamborelDBGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (event->button() == Qt::LeftButton && editButtonRect(index).contains(at)) {
        event->accept();
        if (!StoreOpenCell())
            return;
        setCurrentIndex(index);
        setFocus(Qt::MouseFocusReason);
        emit OnMouseDown(event->button(), event->modifiers(), at);
        emit EditButtonClick();
        return;
    }
    // A click on the current cell opens it at once, its text selected, as a click enters any field.
    // Opened on the release a double click's time later, the cell would appear under the mouse when
    // the next click comes and take it for a click into the open cell, which places the caret.
    const bool opens = event->button() == Qt::LeftButton && index.isValid() && index == currentIndex()
                       && editTriggers() != NoEditTriggers && state() != EditingState;
    QTableView::mousePressEvent(event);
    emit OnMouseDown(event->button(), event->modifiers(), at);
    if (opens && currentIndex() == index && state() != EditingState)
        edit(index);
}

} // namespace tamdesk::kit
