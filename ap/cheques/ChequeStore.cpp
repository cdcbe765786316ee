#include "ChequeStore.h"

#include "ChequeTables.h"

#include "kit/core/LockSet.h"
#include "kit/core/Posting.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"

namespace tamdesk::cheques {

namespace {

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

} // namespace

std::int64_t saveCheque(db::Database& company, std::optional<std::int64_t> headerId, const std::vector<ChequeLine>& lines,
                        kitcore::LockWait& wait, const std::function<std::int64_t()>& writeHeader)
{
    kitcore::LockSet locks(company);
    if (headerId)
        locks.add("apchqh", *headerId);
    locks.addTableWrite("apchqd");
    std::int64_t seq = 0;
    kitcore::postAtomically(company, locks, wait, [&] {
        seq = writeHeader();
        deleteLines(company, seq);
        db::Table table(company, "apchqd");
        std::int64_t lineNo = 0;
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
    kitcore::LockSet locks(company);
    locks.add("apchqh", headerId);
    locks.addTableWrite("apchqd");
    kitcore::postAtomically(company, locks, wait, [&] {
        deleteLines(company, seq);
        removeHeader();
    });
}

} // namespace tamdesk::cheques
