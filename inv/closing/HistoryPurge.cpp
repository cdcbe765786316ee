/*
 * Purges history documents of every type that are dated up to a date or have no date, together
 * with their lines.
 */
#include "HistoryPurge.h"

#include "DocumentRows.h"

#include "kit/core/LockSet.h"

#include "db/Dataset.h"

namespace tamdesk::inv {

ClosingResult purgeHistory(db::Database& company, db::Date upTo, kitcore::LockWait& wait)
{
    const DocumentTables& history = historyDocuments();
    kitcore::LockSet locks(company);
    locks.addTableWrite(history.headers);
    locks.addTableWrite(history.lines);
    return runClosing(company, locks, wait, [&](RunWrites& writes) -> ClosingResult {
        std::vector<StoredDocument> purged;
        // An empty type reads every header, so the purge list comes out in the key order that
        // deleteDocuments needs.
        forEachHeader(company, history, {}, [&](db::Dataset& header, const DocumentKey& key) {
            const db::Field& date = header.field("Fahdra_date");
            // The test is inclusive: a header dated exactly `upTo` is purged too.
            if (date.isNull() || date.asDate() <= upTo)
                purged.push_back({key, header.bookmark()});
        });
        deleteDocuments(company, history, purged, writes);
        return {};
    });
}

} // namespace tamdesk::inv
