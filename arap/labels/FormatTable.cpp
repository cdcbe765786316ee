#include "FormatTable.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"
#include "db/TableWriteLocks.h"
#include "db/Transaction.h"

#include <algorithm>
#include <vector>

namespace tamdesk::arap {

namespace {

std::vector<int> codesOf(const LabelKind& kind)
{
    std::vector<int> codes;
    for (const LabelItem& item : kind.items)
        codes.push_back(item.code);
    codes.push_back(kind.across.code);
    codes.push_back(kind.lines.code);
    return codes;
}

} // namespace

std::map<int, int> readFormat(db::Database& db, const LabelKind& kind)
{
    const std::vector<int> known = codesOf(kind);
    std::map<int, int> lines;
    db::Dataset rows(db);
    rows.setTableName(kind.formatTable);
    rows.open();
    for (rows.first(); !rows.eof(); rows.next()) {
        const db::Field& code = rows.field(kind.formatCode);
        if (code.isNull() || std::find(known.begin(), known.end(), code.asInteger()) == known.end())
            continue;
        lines[int(code.asInteger())] = int(rows.field(kind.formatLine).asInteger());
    }
    return lines;
}

void saveFormat(db::Database& db, const LabelKind& kind, const std::map<int, int>& lines)
{
    db::TableWriteLocks locks(db, {kind.formatTable});
    db::Transaction transaction(db);
    db.catalogue().empty(kind.formatTable);
    db::Table rows(db, kind.formatTable);
    const auto codeAt = std::size_t(rows.fieldIndex(kind.formatCode));
    const auto lineAt = std::size_t(rows.fieldIndex(kind.formatLine));
    for (const int code : codesOf(kind)) {
        std::vector<db::Value> values(rows.definition().fields.size());
        const auto line = lines.find(code);
        values[codeAt] = db::Value(code);
        values[lineAt] = db::Value(line == lines.end() ? 0 : line->second);
        rows.insert(values);
    }
    transaction.commit();
}

} // namespace tamdesk::arap
