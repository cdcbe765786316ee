/*
 * Holds the rows of a pick-a-row list. load copies every dataset row once into entries: its
 * display texts, its case-folded texts and its key. setSearchText then rebuilds shown_, the list
 * of entry indexes the view sees. rowCount, data and keyAt all read through shown_, so a row
 * number is a position among the rows that matched, not in the dataset. Each rebuild runs inside a
 * model reset, so attached views re-read everything.
 */
#include "kit/PickRowModel.h"

#include "db/Dataset.h"
#include "core/Text.h"

#include <numeric>

namespace tamdesk::kit {

PickRowModel::PickRowModel(std::vector<PickColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns))
{
}

void PickRowModel::load(db::Dataset& dataset, const PickKey& key)
{
    beginResetModel();
    entries_.clear();
    for (dataset.first(); !dataset.eof(); dataset.next()) {
        Entry entry;
        // Without a key function, the key is the value of the first column's field.
        entry.key = key ? key(dataset) : dataset.field(columns_.front().field).value();
        for (const PickColumn& column : columns_) {
            const std::string text = dataset.field(column.field).displayText();
            entry.texts << QString::fromStdString(text);
            // Unsearched columns keep an empty folded text, which matches never tests because
            // their match is None.
            entry.folded.push_back(column.match == PickMatch::None ? std::string() : db::caseFolded(text));
        }
        entries_.push_back(std::move(entry));
    }
    // Until a search, every entry is shown: for three rows, shown_ becomes 0, 1, 2.
    shown_.resize(entries_.size());
    std::iota(shown_.begin(), shown_.end(), 0);
    endResetModel();
}

bool PickRowModel::matches(const Entry& entry, const std::string& foldedText) const
{
    for (size_t c = 0; c < columns_.size(); ++c) {
        const std::string& folded = entry.folded[c];
        // One matching column is enough. A Prefix column holding "dup001" matches "dup" but not
        // "001"; a Contains column would match both.
        if (columns_[c].match == PickMatch::Prefix && folded.starts_with(foldedText))
            return true;
        if (columns_[c].match == PickMatch::Contains && folded.find(foldedText) != std::string::npos)
            return true;
    }
    return false;
}

void PickRowModel::setSearchText(const QString& text)
{
    const std::string folded = db::caseFolded(text.toStdString());
    beginResetModel();
    shown_.clear();
    // The text is folded once before the loop, and an empty text shows every row again.
    for (int i = 0; i < int(entries_.size()); ++i)
        if (folded.empty() || matches(entries_[size_t(i)], folded))
            shown_.push_back(i);
    endResetModel();
}

db::Value PickRowModel::keyAt(int row) const
{
    // at throws std::out_of_range for a row outside the shown rows.
    return entries_[size_t(shown_.at(size_t(row)))].key;
}

int PickRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

int PickRowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant PickRowModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // QStringList::value gives an empty string for a column past the row's texts.
    return entries_[size_t(shown_[size_t(index.row())])].texts.value(index.column());
}

QVariant PickRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= int(columns_.size()))
        return {};
    return columns_[size_t(section)].title();
}

} // namespace tamdesk::kit
