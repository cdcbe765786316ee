/*
 * Reads and writes a label format kept as rows of item code and line in the table the kind names.
 * formatRowsOf gathers the table, its two field names and the codes the format knows, item codes
 * first, then the labels across, then the lines per label. readFormat and saveFormat deal only
 * with those codes, and the LabelKind overloads just build the FormatRows first. Saving empties
 * the table and writes one row per code under a write lock and a single transaction.
 */
#include "FormatTable.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"
#include "db/TableWriteLocks.h"
#include "db/Transaction.h"

#include <algorithm>
#include <vector>

namespace tamdesk::arap {

FormatRows formatRowsOf(const LabelKind& kind)
{
    // The codes start empty and are filled below; their order is the order saveFormat writes the
    // rows in.
    FormatRows format{kind.formatTable, kind.formatCode, kind.formatLine, {}};
    for (const LabelItem& item : kind.items)
        format.codes.push_back(item.code);
    format.codes.push_back(kind.across.code);
    format.codes.push_back(kind.lines.code);
    return format;
}

std::map<int, int> readFormat(db::Database& db, const FormatRows& format)
{
    std::map<int, int> lines;
    db::Dataset rows(db);
    rows.setTableName(format.table);
    rows.open();
    for (rows.first(); !rows.eof(); rows.next()) {
        const db::Field& code = rows.field(format.codeField);
        // A null code, or one not among the format's codes, is skipped, so stray rows never reach
        // the map; since the map is assigned by key, a later row of the same code replaces an
        // earlier one.
        if (code.isNull() || std::find(format.codes.begin(), format.codes.end(), code.asInteger()) == format.codes.end())
            continue;
        lines[int(code.asInteger())] = int(rows.field(format.lineField).asInteger());
    }
    return lines;
}

void saveFormat(db::Database& db, const FormatRows& format, const std::map<int, int>& lines)
{
    // The lock is declared before the transaction, so it is released only after the transaction
    // has ended.
    db::TableWriteLocks locks(db, {format.table});
    db::Transaction transaction(db);
    db.catalogue().empty(format.table);
    db::Table rows(db, format.table);
    // The two field positions are looked up once; every row's values vector has a slot for each
    // field of the table, and slots other than these two keep a default db::Value.
    const auto codeAt = std::size_t(rows.fieldIndex(format.codeField));
    const auto lineAt = std::size_t(rows.fieldIndex(format.lineField));
    for (const int code : format.codes) {
        std::vector<db::Value> values(rows.definition().fields.size());
        const auto line = lines.find(code);
        values[codeAt] = db::Value(code);
        // For example, codes {1, 2, 98, 99} with lines {1: 2} write the rows 1→2, 2→0, 98→0 and
        // 99→0.
        values[lineAt] = db::Value(line == lines.end() ? 0 : line->second);
        rows.insert(values);
    }
    transaction.commit();
}

std::map<int, int> readFormat(db::Database& db, const LabelKind& kind)
{
    return readFormat(db, formatRowsOf(kind));
}

void saveFormat(db::Database& db, const LabelKind& kind, const std::map<int, int>& lines)
{
    saveFormat(db, formatRowsOf(kind), lines);
}

} // namespace tamdesk::arap
