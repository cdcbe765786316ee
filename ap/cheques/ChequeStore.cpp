/*
 * Saves or deletes one cheque and its lines through kitcore::writeWithLines. The caller gives it
 * the header table and row, the lines table, and a function that yields the key prefix of the
 * lines to lock and replace. Inside the write, saveCheque first runs the caller's writeHeader, so
 * the sequence number is known before each line is inserted under it.
 */
#include "ChequeStore.h"

#include "ChequeTables.h"

#include "kit/core/HeaderLinesWrite.h"

#include "core/Error.h"
#include "db/Database.h"
#include "db/Table.h"

namespace tamdesk::cheques {

namespace {

// The sequence number of the cheque whose apchqh row is `headerId`.
std::int64_t sequenceOf(db::Database& company, std::int64_t headerId)
{
    db::Table headers(company, "apchqh");
    // A missing row means the cheque was deleted after the editor read it, which is raised as
    // RecordChanged.
    const auto row = headers.readById(headerId);
    if (!row)
        throw db::EDBEngineError(db::ErrorCode::RecordChanged, "Record changed or deleted by another user. Table: apchqh");
    return row->values[size_t(headers.fieldIndex("Apchqh_seq"))].toInt();
}

} // namespace

std::int64_t saveCheque(db::Database& company, std::optional<std::int64_t> headerId, const std::vector<ChequeLine>& lines,
                        kitcore::LockWait& wait, const std::function<std::int64_t()>& writeHeader)
{
    // A new cheque takes the number after the highest, the one writeHeader gives it.
    const auto key = [&] {
        // For a saved cheque the key is the sequence number read from its stored row, not from the
        // copy being edited.
        return std::vector{db::Value(headerId ? sequenceOf(company, *headerId) : highestSequence(company) + 1)};
    };
    std::int64_t seq = 0;
    kitcore::writeWithLines(company, {"apchqh", headerId, "apchqd", key}, wait, [&] {
        seq = writeHeader();
        db::Table table(company, "apchqd");
        std::int64_t lineNo = 0;
        // Each line is taken by value, so the caller's lines keep their own numbers. Whatever
        // numbers they held, three lines are stored as 1, 2 and 3 under the sequence number
        // writeHeader returned.
        for (ChequeLine line : lines) {
            line.seq = seq;
            line.lineNo = ++lineNo;
            table.insert(lineValues(line));
        }
    });
    return seq;
}

void deleteCheque(db::Database& company, std::int64_t headerId, std::int64_t seq, kitcore::LockWait& wait,
                  const std::function<void()>& removeHeader)
{
    // For a delete the sequence number is already known, so the lines' key is built from it
    // without reading the header row.
    kitcore::writeWithLines(company, {"apchqh", headerId, "apchqd", [seq] { return std::vector{db::Value(seq)}; }},
                            wait, removeHeader);
}

} // namespace tamdesk::cheques
