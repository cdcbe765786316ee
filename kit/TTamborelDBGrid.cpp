#include "kit/TTamborelDBGrid.h"

#include "db/Dataset.h"
#include "db/DatasetModel.h"
#include "ui/Guard.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include <algorithm>

namespace tamdesk::kit {

// The engine's grid model, telling when the dataset moves because the model is reading rows.
class TTamborelDBGrid::Model : public db::DatasetModel {
public:
    using DatasetModel::DatasetModel;
    db::Dataset* dataset = nullptr;
    bool open = false;
    mutable bool reading = false;
    const std::vector<Column>* columns = nullptr;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const QVariant name = DatasetModel::headerData(section, orientation, role);
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && columns)
            for (const Column& column : *columns)
                if (column.field.compare(name.toString(), Qt::CaseInsensitive) == 0)
                    return column.title;
        return name;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        QScopedValueRollback guard(reading, true);
        QVariant value;
        ui::guarded([&] { value = DatasetModel::data(index, role); });
        return value;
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
        applyColumns();
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) { rowChosen(current.row()); });
    });
}

void TTamborelDBGrid::setColumns(std::vector<Column> columns)
{
    columns_ = std::move(columns);
    applyColumns();
}

void TTamborelDBGrid::applyColumns()
{
    if (!model_ || columns_.empty())
        return;
    const auto sectionOf = [this](const QString& field) {
        for (int section = 0; section < model_->columnCount(); ++section)
            if (model_->DatasetModel::headerData(section, Qt::Horizontal, Qt::DisplayRole)
                    .toString()
                    .compare(field, Qt::CaseInsensitive)
                == 0)
                return section;
        return -1;
    };
    for (int section = 0; section < model_->columnCount(); ++section)
        setColumnHidden(section, true);
    QHeaderView* header = horizontalHeader();
    for (size_t position = 0; position < columns_.size(); ++position) {
        const int section = sectionOf(columns_[position].field);
        if (section < 0)
            continue;
        setColumnHidden(section, false);
        header->moveSection(header->visualIndex(section), int(position));
    }
    emit model_->headerDataChanged(Qt::Horizontal, 0, model_->columnCount() - 1);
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
