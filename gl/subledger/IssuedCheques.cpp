#include "IssuedCheques.h"

#include "ledger/Posting.h"
#include "subledger/RowType.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Table.h"
#include "l10n/Text.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tamdesk::subledger {

namespace {

// Ranges of references (inclusive) of the cash disbursements journal's lines that hold every
// reference whose trimmed text is one of `wanted`, and few others. Such a reference either begins
// below "1" (a blank, a zero or a sign before the digits, or the number 0 or below), or begins with
// the digits of its number and goes on with blanks alone: one range per run of consecutive numbers
// of as many digits, from the first's digits to the last's followed by "!", past the blanks.
std::vector<std::pair<std::string, std::string>> referenceRanges(const std::set<std::int64_t>& wanted)
{
    std::vector<std::pair<std::string, std::string>> ranges{{"\t", "1"}};
    std::optional<std::int64_t> first, last;
    const auto close = [&] {
        if (first)
            ranges.emplace_back(std::to_string(*first), std::to_string(*last) + "!");
    };
    for (const std::int64_t number : wanted) {
        if (number <= 0)
            continue;
        if (last && number == *last + 1 && std::to_string(number).size() == std::to_string(*last).size()) {
            last = number;
            continue;
        }
        close();
        first = last = number;
    }
    close();
    return ranges;
}

// Hands `take` the reference of each of the year's cheque ledger lines (the cash disbursements
// journal's) in referenceRanges, through the index on journal and reference. A table's index is
// read, not a query: the run reads it again inside its transaction.
void forEachLedgerReference(db::Database& company, const std::set<std::int64_t>& wanted,
                            const std::function<void(const db::Value&)>& take)
{
    const db::Value journal(ledger::CashDisbursementsJournal);
    db::Dataset lines(company);
    lines.setTableName("gla");
    lines.setIndexName("Gla_jrnl_reference");
    for (const auto& [from, to] : referenceRanges(wanted)) {
        lines.setRange({journal, db::Value(from)}, {journal, db::Value(to)});
        lines.open();
        for (lines.first(); !lines.eof(); lines.next())
            take(lines.field("Gla_reference").value());
        lines.close();
    }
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
    forEachLedgerReference(company, wanted, take);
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
