#include "db/DatasetModel.h"

#include "db/Dataset.h"
#include "core/Error.h"

#include <algorithm>

namespace tamdesk::db {

DatasetModel::DatasetModel(Dataset& dataset, QObject* parent) : QAbstractTableModel(parent), dataset_(dataset)
{
    refresh();
}

bool DatasetModel::inserting() const
{
    return dataset_.state() == DatasetState::Insert;
}

void DatasetModel::refresh()
{
    int stored = 0;
    try {
        if (dataset_.isOpen())
            stored = int(std::min<std::int64_t>(dataset_.recordCount(), INT32_MAX - 2));
    } catch (const EDBEngineError& error) {
        // While the connection to the data server is lost, the grid goes on showing the rows it
        // read, the lines a user typed among them, until the next change once it is back; a line
        // being started comes after them rather than in the place of the last one.
        if (error.is(ErrorCode::ConnectionLost)) {
            followInsertion();
            return;
        }
    } catch (...) {
        // The dataset could not be counted: the grid shows no rows until the next change.
    }
    beginResetModel();
    stored_ = stored;
    count_ = stored + (inserting() ? 1 : 0);
    rows_.clear();
    base_ = 0;
    endResetModel();
}

void DatasetModel::followInsertion()
{
    const int count = stored_ + (inserting() ? 1 : 0);
    if (count > count_) {
        beginInsertRows({}, count_, count - 1);
        count_ = count;
        endInsertRows();
    } else if (count < count_) {
        beginRemoveRows({}, count, count_ - 1);
        count_ = count;
        endRemoveRows();
    }
}

bool DatasetModel::reread()
{
    int count = 0;
    try {
        if (dataset_.isOpen())
            count = int(std::min<std::int64_t>(dataset_.recordCount(), INT32_MAX - 1)) + (inserting() ? 1 : 0);
    } catch (...) {
        return false;
    }
    if (count != count_)
        return false;
    rows_.clear();
    base_ = 0;
    if (count_ > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(count_ - 1, columnCount() - 1));
    return true;
}

int DatasetModel::editedRow() const
{
    if (inserting())
        return count_ - 1;
    if (dataset_.state() != DatasetState::Edit)
        return -1;
    const Bookmark edited = dataset_.bookmark();
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].bookmark == edited)
            return base_ + int(i);
    return -1;
}

void DatasetModel::editedRecordChanged()
{
    const int row = editedRow();
    if (row >= 0 && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count_;
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !dataset_.isOpen() ? 0 : int(dataset_.fields().size());
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromStdString(dataset_.fields()[size_t(section)]->name());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= count_ || index.column() >= columnCount())
        return {};
    try {
        return text(index.row(), index.column());
    } catch (...) {
        // Qt paints through here: a row that cannot be read now shows empty, and the failure is
        // met by the next thing the user does with the dataset.
        rows_.clear();
        return {};
    }
}

QString DatasetModel::text(int row, int column) const
{
    const auto live = [&] { return QString::fromStdString(dataset_.fields()[size_t(column)]->displayText()); };
    if (inserting() && row == count_ - 1)
        return live();
    if (row < base_ || row >= base_ + int(rows_.size()))
        load(row);
    const int offset = row - base_;
    if (offset < 0 || offset >= int(rows_.size()))
        return {}; // the table shrank since it was counted
    const CachedRow& cached = rows_[size_t(offset)];
    if (dataset_.state() == DatasetState::Edit && cached.bookmark == dataset_.bookmark())
        return live();
    return cached.texts[size_t(column)];
}

DatasetModel::CachedRow DatasetModel::readRow(Bookmark bookmark) const
{
    CachedRow row{bookmark, {}};
    for (const auto& field : dataset_.fields())
        row.texts.push_back(QString::fromStdString(field->displayText()));
    return row;
}

// Reads a block holding `row`: on from the cached rows when it is next to them, otherwise around
// the row at that position in index order.
void DatasetModel::load(int row) const
{
    const int stored = count_ - (inserting() ? 1 : 0);
    const bool after = !rows_.empty() && row >= base_ + int(rows_.size()) && row < base_ + int(rows_.size()) + BlockSize;
    const bool before = !rows_.empty() && row < base_ && row >= base_ - BlockSize;
    std::vector<CachedRow> block;
    const auto keep = [&](Bookmark bookmark) { block.push_back(readRow(bookmark)); };
    if (before && dataset_.readRowsBefore(rows_.front().bookmark, BlockSize, keep)) {
        std::reverse(block.begin(), block.end());
        base_ -= int(block.size());
        block.insert(block.end(), rows_.begin(), rows_.end());
        if (int(block.size()) > MaxCachedRows)
            block.resize(MaxCachedRows);
    } else if (after && dataset_.readRowsAfter(rows_.back().bookmark, BlockSize, keep)) {
        block.insert(block.begin(), rows_.begin(), rows_.end());
        const int drop = std::max(0, int(block.size()) - MaxCachedRows);
        block.erase(block.begin(), block.begin() + drop);
        base_ += drop;
    } else {
        // Far away, or the rows next to it are gone: a block around the row, so rows on either side
        // are at hand.
        block.clear();
        const int first = std::max(0, std::min(row - BlockSize / 2, stored - BlockSize));
        dataset_.readRowsAt(first, BlockSize, keep);
        base_ = first;
    }
    rows_ = std::move(block);
}

} // namespace tamdesk::db
