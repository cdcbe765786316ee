#pragma once
// DatasetModel: a read-only table model for grids over a dataset of any size. It reads only the
// rows asked for, in blocks fetched by key around the last ones read; a jump far away (dragging the
// scroll bar) lands on the row at that position in index order, so the scroll position is
// approximate when a filter hides rows. It reads beside the dataset's cursor, never through it:
// showing rows does not move, post or check the record being edited. That record's row shows it as
// it stands in the edit, and a record being inserted shows as one more row at the end until it is
// posted. A row that cannot be read shows empty: a paint raises nothing.
#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <vector>

namespace tamdesk::db {

class Dataset;
using Bookmark = std::int64_t;

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int BlockSize = 64;
    static constexpr int MaxCachedRows = 512;

    explicit DatasetModel(Dataset& dataset, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Counts the rows again and forgets what was read (after the data changed or the dataset's
    // state changed).
    void refresh();
    // The rows read again without a reset, so that a cell editor open over the model stays open;
    // false (nothing done) when the number of rows changed, which only refresh() can show.
    bool reread();
    // The record being edited or inserted changed: its row is shown again.
    void editedRecordChanged();
    // The model row of the record being edited or inserted, or -1.
    int editedRow() const;
    int cachedRows() const { return int(rows_.size()); }

private:
    struct CachedRow {
        std::int64_t bookmark;
        std::vector<QString> texts;
    };
    void load(int row) const;
    CachedRow readRow(Bookmark bookmark) const;
    bool inserting() const;
    QString text(int row, int column) const;
    // The rows read stay as they are, and the record being inserted comes or goes after them.
    void followInsertion();

    Dataset& dataset_;
    int count_ = 0;
    int stored_ = 0; // the rows counted, the record being inserted left out
    mutable int base_ = 0; // model row of rows_.front()
    mutable std::vector<CachedRow> rows_;
};

} // namespace tamdesk::db
