/*
 * Deletes one order or quote, header and lines, from the current document tables through
 * runClosing, holding write locks on both tables. Invoices and keys with no header come back as
 * NotFound.
 */
#include "DocumentPurge.h"

#include "DocumentRows.h"

#include "kit/core/LockSet.h"

#include "db/Table.h"

namespace tamdesk::inv {

ClosingResult deleteOrderOrQuote(db::Database& company, DocumentType type, const std::string& number,
                                 kitcore::LockWait& wait)
{
    if (type == DocumentType::Invoice)
        return {ClosingOutcome::NotFound, {}};
    const DocumentTables& current = currentDocuments();
    const DocumentKey key{documentTypeCode(type), number};
    kitcore::LockSet locks(company);
    locks.addTableWrite(current.headers);
    locks.addTableWrite(current.lines);
    return runClosing(company, locks, wait, [&](RunWrites& writes) -> ClosingResult {
        // The header is read inside the run, after the locks are taken, so the id passed on is the
        // one found under lock.
        const std::optional<db::Row> header = db::Table(company, current.headers).readByKey({key.doc, key.invoice});
        if (!header)
            return {ClosingOutcome::NotFound, {}};
        deleteDocuments(company, current, {{key, header->id}}, writes);
        return {};
    });
}

} // namespace tamdesk::inv
