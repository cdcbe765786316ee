#include "IssuedCheques.h"

#include "ledger/Posting.h"
#include "subledger/RowType.h"

#include "db/Database.h"
#include "db/Table.h"

#include <QString>

namespace tamdesk::subledger {

std::optional<std::int64_t> chequeNumberValue(const std::string& text)
{
    bool isNumber = false;
    const qint64 value = QString::fromStdString(text).trimmed().toLongLong(&isNumber);
    return isNumber ? std::optional<std::int64_t>(value) : std::nullopt;
}

std::set<std::int64_t> issuedChequeNumbers(db::Database& company, const std::set<std::int64_t>& wanted)
{
    // Cheque numbers are the references of their bank items and payment rows; a reference that is
    // no whole number is no cheque of a run.
    std::set<std::int64_t> issued;
    if (wanted.empty())
        return issued;
    const auto take = [&](const db::Value& reference) {
        if (const auto number = chequeNumberValue(reference.toText()); number && wanted.contains(*number))
            issued.insert(*number);
    };
    db::Table bankItems(company, "concil");
    bankItems.forEachByKeyPrefix({ledger::PayablesCheque}, {bankItems.fieldIndex("Concil_reference")},
                                 [&](const std::vector<db::Value>& row) { take(row[0]); });
    db::Table payments(company, "cap");
    const std::string payment = typeCode(RowType::Receipt);
    payments.forEachByKeyPrefix({}, {payments.fieldIndex("Cap_ref"), payments.fieldIndex("Cap_type")},
                                [&](const std::vector<db::Value>& row) {
                                    if (row[1].toText() == payment)
                                        take(row[0]);
                                });
    return issued;
}

} // namespace tamdesk::subledger
