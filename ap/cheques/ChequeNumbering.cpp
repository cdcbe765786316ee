/*
 * chequeNumbers works out the numbers from the typed text and the count alone. numberCheques
 * collects apchqh's rows under its write lock inside one atomic posting, asks chequeNumbers for as
 * many numbers as there are rows, and writes each row its number.
 */
#include "ChequeNumbering.h"

#include "kit/core/LockSet.h"
#include "kit/core/Posting.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"

#include <QString>

#include <limits>

namespace tamdesk::cheques {

std::optional<ChequeNumbers> chequeNumbers(const std::string& typed, std::size_t count)
{
    bool isNumber = false;
    // Held in 64 bits so that adding the count below cannot overflow before it is compared with
    // the int limit.
    const qint64 first = QString::fromStdString(typed).trimmed().toInt(&isNumber);
    // For " 0098" and 3 cheques: first is 98, the numbers are " 0098", "99" and "100", and next is
    // 101; next must still fit an int.
    if (!isNumber || first + qint64(count) > std::numeric_limits<int>::max())
        return std::nullopt;
    ChequeNumbers made;
    for (std::size_t i = 0; i < count; ++i)
        made.numbers.push_back(i == 0 ? typed : std::to_string(first + qint64(i)));
    made.next = int(first + qint64(count));
    return made;
}

std::optional<ChequeNumbers> numberCheques(db::Database& company, const std::string& typed, kitcore::LockWait& wait)
{
    kitcore::LockSet locks(company);
    locks.addTableWrite("apchqh");
    std::optional<ChequeNumbers> made;
    kitcore::postAtomically(company, locks, wait, [&] {
        // Cleared first, so a run of this block that returns early never hands back numbers from
        // an earlier run.
        made.reset();
        std::vector<std::int64_t> rows;
        {
            db::Dataset headers(company);
            headers.setTableName("apchqh");
            headers.open();
            // Bookmarks are gathered and the dataset closed before any row is updated through a
            // separate table.
            for (headers.first(); !headers.eof(); headers.next())
                rows.push_back(headers.bookmark());
        }
        // An empty list gives nothing and writes nothing.
        if (rows.empty())
            return;
        made = chequeNumbers(typed, rows.size());
        if (!made)
            return;
        db::Table headers(company, "apchqh");
        const int number = headers.fieldIndex("Apchqh_cheque");
        for (std::size_t i = 0; i < rows.size(); ++i)
            headers.update(rows[i], {{number, made->numbers[i]}});
    });
    return made;
}

} // namespace tamdesk::cheques
