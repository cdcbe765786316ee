#pragma once
// LinesWorkTable: the lines of the header a form shows, typed into a work table private to the
// module instance that has the lines table's fields in the same order. It is filled with the
// header's stored lines whenever a header is shown and read back when the header is saved with
// them (writeWithLines): nothing typed reaches the stored lines before that save.
#include "db/Value.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamdesk::db {
class Dataset;
}

namespace tamdesk::kitcore {

class LinesWorkTable {
public:
    // `shown` is the form's cursor over the work table, `linesTable` where the lines are stored.
    LinesWorkTable(db::Dataset& shown, std::string linesTable);

    // Makes the work table `workTable` + session from the catalogue's definition (replacing this
    // instance's earlier one) and names it to the cursor, which the caller opens.
    void create(std::string_view workTable, int session);
    const std::string& name() const { return name_; }

    // Drops the line being typed, empties the work table and copies into it the lines stored under
    // `key` (none: a new header's lines start empty); the cursor shows the first. Nothing while the
    // cursor is closed.
    void fill(const std::optional<std::vector<db::Value>>& key);

    // Each row of the work table in its order, read through a cursor of its own.
    void forEachRow(const std::function<void(const db::Dataset& row)>& each);

private:
    db::Dataset& shown_;
    std::string linesTable_;
    std::string name_;
};

} // namespace tamdesk::kitcore
