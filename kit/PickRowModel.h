#pragma once
// PickRowModel: the rows a pick-a-row dialog offers, read once from a dataset and narrowed by the
// text the user types. A row stays when one of its searchable columns matches: a code column when
// it begins with the text, a name column when it contains it, both without regard to case (full
// Unicode case folding, so "ÉCOLE" finds "école" but "e" does not find "é").
#include "db/Value.h"
#include "l10n/Text.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace tamdesk::db {
class Dataset;
}

namespace tamdesk::kit {

enum class PickMatch { None, Prefix, Contains };

struct PickColumn {
    std::string field; // the dataset field shown in the column
    l10n::Text title;
    PickMatch match = PickMatch::None;
};

// The value a chosen row stands for; by default the first column's value.
using PickKey = std::function<db::Value(const db::Dataset&)>;

class PickRowModel : public QAbstractTableModel {
public:
    explicit PickRowModel(std::vector<PickColumn> columns, QObject* parent = nullptr);

    // Reads every row of the open dataset, from its first to its last.
    void load(db::Dataset& dataset, const PickKey& key = {});
    void setSearchText(const QString& text);

    db::Value keyAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Entry {
        db::Value key;
        QStringList texts;
        std::vector<std::string> folded; // per column, case-folded; empty for unsearched columns
    };
    bool matches(const Entry& entry, const std::string& foldedText) const;

    std::vector<PickColumn> columns_;
    std::vector<Entry> entries_;
    std::vector<int> shown_; // indexes into entries_, in the dataset's order
};

} // namespace tamdesk::kit
