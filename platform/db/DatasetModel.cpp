#include "db/DatasetModel.h"

#include "db/DatasetImpl.h"

#include <algorithm>

namespace tamdesk::db {

DatasetModel::DatasetModel(Dataset& dataset, QObject* parent) : QAbstractTableModel(parent), dataset_(dataset)
{
    refresh();
}

void DatasetModel::refresh()
{
    beginResetModel();
    count_ = dataset_.isOpen() ? int(std::min<std::int64_t>(dataset_.recordCount(), INT32_MAX)) : 0;
    rows_.clear();
    base_ = 0;
    endResetModel();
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
    if (index.row() < base_ || index.row() >= base_ + int(rows_.size()))
        load(index.row());
    const int offset = index.row() - base_;
    if (offset < 0 || offset >= int(rows_.size()))
        return {}; // the table shrank since it was counted
    return rows_[size_t(offset)].texts[size_t(index.column())];
}

DatasetModel::CachedRow DatasetModel::readCurrent() const
{
    CachedRow row{dataset_.bookmark(), {}};
    for (const auto& field : dataset_.fields())
        row.texts.push_back(QString::fromStdString(field->displayText()));
    return row;
}

// Reads a block holding `row`: on from the cached rows when it is next to them, otherwise around
// the row at that position in index order.
void DatasetModel::load(int row) const
{
    // Reading moves the cursor and puts it back: nothing bound to the dataset needs to know.
    struct Quiet {
        int& count;
        explicit Quiet(int& c) : count(c) { ++count; }
        ~Quiet() { --count; }
    } quiet(dataset_.d_->quiet);
    const bool hadCurrent = !dataset_.isEmpty();
    const Bookmark current = hadCurrent ? dataset_.bookmark() : 0;
    const bool after = !rows_.empty() && row >= base_ + int(rows_.size()) && row < base_ + int(rows_.size()) + BlockSize;
    const bool before = !rows_.empty() && row < base_ && row >= base_ - BlockSize;
    std::vector<CachedRow> block;
    if (before) {
        dataset_.gotoBookmark(rows_.front().bookmark);
        for (dataset_.prior(); !dataset_.bof() && int(block.size()) < BlockSize; dataset_.prior())
            block.push_back(readCurrent());
        std::reverse(block.begin(), block.end());
        base_ -= int(block.size());
        block.insert(block.end(), rows_.begin(), rows_.end());
        if (int(block.size()) > MaxCachedRows)
            block.resize(MaxCachedRows);
    } else {
        int first = row;
        if (after) {
            dataset_.gotoBookmark(rows_.back().bookmark);
            dataset_.next();
            first = base_ + int(rows_.size());
        } else {
            // Far away: a block around the row, so rows on either side are at hand.
            first = std::max(0, std::min(row - BlockSize / 2, count_ - BlockSize));
            dataset_.moveToPosition(first);
        }
        for (; !dataset_.eof() && !dataset_.isEmpty() && int(block.size()) < BlockSize; dataset_.next())
            block.push_back(readCurrent());
        if (after) {
            block.insert(block.begin(), rows_.begin(), rows_.end());
            const int drop = std::max(0, int(block.size()) - MaxCachedRows);
            block.erase(block.begin(), block.begin() + drop);
            base_ += drop;
        } else {
            base_ = first;
        }
    }
    rows_ = std::move(block);
    if (hadCurrent && dataset_.bookmarkValid(current))
        dataset_.gotoBookmark(current);
}

} // namespace tamdesk::db
