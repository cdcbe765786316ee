#include "IssuedCheques.h"

#include "ledger/Posting.h"
#include "subledger/RowType.h"

#include "db/Database.h"
#include "db/Table.h"
#include "l10n/Text.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tamdesk::subledger {

namespace {

// Ranges of references (inclusive) that hold every reference whose trimmed text is one of `wanted`,
// and few others. Such a reference either begins below "1" (a blank, a zero or a sign before the
// digits, or the number 0 or below), or is the digits of its number followed by blanks alone: one
// range per number, from its digits to its digits followed by "!", past the blanks. A range over
// several numbers would hold every longer number that begins like one of them: a ledger of numbered
// references holds thousands.
std::vector<std::pair<db::Value, db::Value>> referenceRanges(const std::set<std::int64_t>& wanted)
{
    std::vector<std::pair<db::Value, db::Value>> ranges{{db::Value("\t"), db::Value("1")}};
    ranges.reserve(wanted.size() + 1);
    for (const std::int64_t number : wanted)
        if (number > 0) {
            std::string digits = std::to_string(number);
            std::string past = digits + "!";
            ranges.emplace_back(db::Value(std::move(digits)), db::Value(std::move(past)));
        }
    return ranges;
}

// Hands `take` the reference (and the field `alongside`, when given) of each row of `table` whose
// `leading` field holds its value (when given) and whose reference lies in one of `ranges`
// (referenceRanges): one seek a range, on the index that leads with those fields, through one
// statement. The table is read, not a query: the run reads it again inside its transaction.
void forEachInReferenceRanges(db::Database& company, const char* table, const char* reference,
                              std::optional<std::pair<const char*, db::Value>> leading, const char* alongside,
                              const std::vector<std::pair<db::Value, db::Value>>& ranges,
                              const std::function<void(const std::vector<db::Value>&)>& take)
{
    db::Table rows(company, table);
    std::vector<int> equal;
    std::vector<db::Value> values;
    if (leading) {
        equal.push_back(rows.fieldIndex(leading->first));
        values.push_back(leading->second);
    }
    std::vector<int> read{rows.fieldIndex(reference)};
    if (alongside)
        read.push_back(rows.fieldIndex(alongside));
    rows.forEachWithin(equal, values, read.front(), ranges, read, [&](const std::vector<db::Value>& row) { take(row); });
}

} // namespace

std::optional<std::int64_t> chequeNumberValue(const std::string& text)
{
    bool isNumber = false;
    const qint64 value = QString::fromStdString(text).trimmed().toLongLong(&isNumber);
    return isNumber ? std::optional<std::int64_t>(value) : std::nullopt;
}

std::set<std::int64_t> issuedChequeNumbers(db::Database& company, const std::set<std::int64_t>& wanted)
{
    // Cheque numbers are the references of their bank items, ledger lines and payment rows; a
    // reference that is no whole number is no cheque of a run. The month end removes settled
    // payment rows and the reconciliation the bank items it cleared: the year's ledger lines still
    // hold every cheque of the year.
    std::set<std::int64_t> issued;
    if (wanted.empty())
        return issued;
    const auto take = [&](const db::Value& reference) {
        if (const auto number = chequeNumberValue(reference.toText()); number && wanted.contains(*number))
            issued.insert(*number);
    };
    // The bank items by their key (type, reference), the payment rows by their reference, the
    // year's cheque ledger lines (the cash disbursements journal's) by journal and reference.
    const auto ranges = referenceRanges(wanted);
    forEachInReferenceRanges(company, "concil", "Concil_reference",
                             std::pair("Concil_type", db::Value(ledger::PayablesCheque)), nullptr, ranges,
                             [&](const std::vector<db::Value>& item) { take(item[0]); });
    const std::string payment = typeCode(RowType::Receipt);
    forEachInReferenceRanges(company, "cap", "Cap_ref", std::nullopt, "Cap_type", ranges,
                             [&](const std::vector<db::Value>& row) {
                                 if (row[1].toText() == payment)
                                     take(row[0]);
                             });
    forEachInReferenceRanges(company, "gla", "Gla_reference",
                             std::pair("Gla_jrnl", db::Value(ledger::CashDisbursementsJournal)), nullptr, ranges,
                             [&](const std::vector<db::Value>& line) { take(line[0]); });
    return issued;
}

QString alreadyIssued(std::int64_t number, int languageId)
{
    return l10n::Text{"Cheque number %1 has already been issued: the books hold its bank item, its ledger lines or its "
                      "supplier rows.",
                      "Le chèque numéro %1 a déjà été émis : les livres en gardent l'article bancaire, les lignes du "
                      "grand livre ou les écritures du fournisseur."}
        .in(languageId)
        .arg(number);
}

} // namespace tamdesk::subledger
