#include "kit/TTamborelDBGrid.h"

#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "ui/Guard.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace tamdesk::kit {

// The engine's grid model, telling when the dataset moves because the model is reading rows.
class TTamborelDBGrid::Model : public db::DatasetModel {
public:
    using DatasetModel::DatasetModel;
    db::Dataset* dataset = nullptr;
    bool open = false;
    mutable bool reading = false;
    const std::vector<Column>* columns = nullptr;

    QVariant data(const QModelIndex& index, int role) const override
    {
        QScopedValueRollback guard(reading, true);
        QVariant value;
        ui::guarded([&] { value = DatasetModel::data(index, role); });
        return value;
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

TTamborelDBGrid::TTamborelDBGrid(QWidget* parent) : QTableView(parent)
{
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
    }
    datasetChanged();
}

// A new model when the dataset or its fields change (open, close), otherwise a fresh count.
void TTamborelDBGrid::datasetChanged()
{
    if (moving_ || (model_ && model_->reading))
        return;
    ui::guarded([this] {
        db::Dataset* dataset = source_ ? source_->dataset() : nullptr;
        const bool open = dataset && dataset->isOpen();
        if (model_ && model_->dataset == dataset && model_->open == open) {
            model_->refresh();
            showColumns(); // a reset model forgets the hidden sections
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
        setModel(model_.get());
        showColumns();
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) { rowChosen(current.row()); });
    });
}

void TTamborelDBGrid::setColumns(std::vector<Column> columns)
{
    columns_ = std::move(columns);
    showColumns();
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

void TTamborelDBGrid::rowChosen(int row)
{
    if (!model_ || model_->reading || row < 0)
        return;
    QScopedValueRollback guard(moving_, true);
    ui::guarded([&] { model_->dataset->moveToPosition(row); });
}

void TTamborelDBGrid::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    emit OnMouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

} // namespace tamdesk::kit
