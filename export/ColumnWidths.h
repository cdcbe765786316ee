#pragma once
// Column widths fitted to what a spreadsheet sink wrote: the longest text of each column, in
// characters, with room for two more and never past 80.
#include <QString>

#include <algorithm>
#include <vector>

namespace tamdesk::exporting {

class ColumnWidths {
public:
    // `column` is 1-based.
    void fit(int column, const QString& text)
    {
        if (widths_.size() < size_t(column))
            widths_.resize(size_t(column), 0);
        int& width = widths_[size_t(column - 1)];
        width = std::max(width, int(text.trimmed().size()));
    }
    int columnCount() const { return int(widths_.size()); }
    // Characters for the 0-based column; 0 for a column that holds nothing.
    int characters(int column) const
    {
        const int longest = widths_.at(size_t(column));
        return longest > 0 ? std::min(longest + 2, 80) : 0;
    }
    void clear() { widths_.clear(); }

private:
    std::vector<int> widths_;
};

} // namespace tamdesk::exporting
