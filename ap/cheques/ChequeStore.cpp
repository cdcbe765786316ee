#include "ChequeStore.h"

#include "ChequeTables.h"

#include "kit/core/LockSet.h"
#include "kit/core/Posting.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"

namespace tamdesk::cheques {

namespace {

std::optional<std::int64_t> headerId(db::Database& company, std::int64_t seq)
{
    db::Dataset row(company);
    row.setTableName("apchqh");
    row.open();
    std::optional<std::int64_t> id;
    if (row.findKey({db::Value(seq)}))
        id = row.bookmark();
    row.close();
    return id;
}

} // namespace

void deleteLines(db::Database& company, std::int64_t seq)
{
    std::vector<std::int64_t> ids;
    db::Dataset rows(company);
    rows.setTableName("apchqd");
    rows.open();
    rows.setRange({db::Value(seq)}, {db::Value(seq)});
    for (rows.first(); !rows.eof(); rows.next())
        ids.push_back(rows.bookmark());
    rows.close();
    db::Table lines(company, "apchqd");
    for (std::int64_t id : ids)
        lines.remove(id);
}

void replaceLines(db::Database& company, std::int64_t seq, const std::vector<ChequeLine>& lines)
{
    deleteLines(company, seq);
    db::Table table(company, "apchqd");
    std::int64_t lineNo = 0;
    for (ChequeLine line : lines) {
        line.seq = seq;
        line.lineNo = ++lineNo;
        table.insert(lineValues(line));
    }
}

std::int64_t saveCheque(db::Database& company, Cheque cheque, bool isNew, kitcore::LockWait& wait)
{
    kitcore::LockSet locks(company);
    std::optional<std::int64_t> id;
    if (!isNew) {
        id = headerId(company, cheque.header.seq);
        if (id)
            locks.add("apchqh", *id);
    }
    locks.addTableWrite("apchqd");
    kitcore::postAtomically(company, locks, wait, [&] {
        if (isNew)
            cheque.header.seq = highestSequence(company) + 1;
        db::Table headers(company, "apchqh");
        if (id) {
            db::FieldChanges changes;
            const auto values = headerValues(cheque.header);
            for (std::size_t field = 1; field < values.size(); ++field)
                changes.emplace_back(int(field), values[field]);
            headers.update(*id, changes);
        } else {
            headers.insert(headerValues(cheque.header));
        }
        replaceLines(company, cheque.header.seq, cheque.lines);
    });
    return cheque.header.seq;
}

void deleteCheque(db::Database& company, std::int64_t seq, kitcore::LockWait& wait)
{
    const auto id = headerId(company, seq);
    if (!id)
        return;
    kitcore::LockSet locks(company);
    locks.add("apchqh", *id);
    locks.addTableWrite("apchqd");
    kitcore::postAtomically(company, locks, wait, [&] {
        deleteLines(company, seq);
        db::Table(company, "apchqh").remove(*id);
    });
}

} // namespace tamdesk::cheques
