/*
 * Checks a printing run needs before the cheque list is numbered, then numbers it. startChequeRun
 * reads the list once, refuses any cheque below zero, and works out the run's first number from
 * the typed numbering. It then reads the control record's stored next number under that record's
 * lock and refuses with FirstNumberUsed when another run gave the first number after the form
 * offered it. Numbers already issued are refused next, and a numbered copy of the list is checked
 * against the editor's rules and the on-account rule. Only when every check passes does
 * numberCheques number the list from the typed text.
 */
#include "ChequeRunStart.h"

#include "ChequeMessages.h"
#include "ChequeRunChecks.h"
#include "ChequeTables.h"

#include "kit/core/LockSet.h"
#include "ledger/ControlRecord.h"
#include "ledger/Posting.h"
#include "subledger/IssuedCheques.h"

#include "db/Database.h"
#include "db/Table.h"
#include "l10n/Text.h"

#include <set>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tamdesk::cheques {

namespace {

// The stored next number is read with the control record's row locked, so a run writing that
// number at the same moment is waited for as `wait` says rather than read halfway.
std::int64_t storedNextNumber(db::Database& company, kitcore::LockWait& wait)
{
    kitcore::LockSet locks(company);
    locks.add("ctrl", controlRecordId(company));
    locks.acquire(wait);
    return ledger::ControlRecord(company).integer("Ctrl_ap_chqno1");
}

} // namespace

FirstNumberUsed::FirstNumberUsed(const QString& message, std::int64_t next) : ChequeRunRefused(message), next_(next) {}

std::int64_t controlRecordId(db::Database& company)
{
    return ledger::ControlRecord(company).id();
}

bool usedMeanwhile(std::int64_t first, std::int64_t offered, std::int64_t stored)
{
    // Example: the form offered 100, the user kept 100, and the record now holds 103, so 100 <=
    // 100 and 100 < 103 give true. A typed 105 gives false, since it is past the moved number; a
    // typed 90 below the offer also gives false and is left to the issued-number check.
    return offered <= first && first < stored;
}

void checkNoNegativeCheque(const std::vector<RunCheque>& cheques, int languageId)
{
    for (const RunCheque& cheque : cheques) {
        const RunHeader& header = cheque.header;
        if (header.amount >= db::Money())
            continue;
        const QString name = QString::fromStdString(header.name);
        // A cheque without a supplier is named by its payee name alone; otherwise the supplier
        // code is shown with the name in parentheses.
        const QString payee = header.supplier.empty()
                                  ? name
                                  : QStringLiteral("%1 (%2)").arg(QString::fromStdString(header.supplier), name);
        throw ChequeRunRefused(
            l10n::Text{"The cheque to %1 is of %2: a cheque cannot be below zero. Change or delete it in the cheque "
                       "editor, then print again.",
                       "Le chèque à %1 est de %2 : un chèque ne peut être sous zéro. Modifiez-le ou supprimez-le "
                       "dans la modification des chèques, puis imprimez de nouveau."}
                .in(languageId)
                .arg(payee, amountText(header.amount, languageId)));
    }
}

std::optional<ChequeNumbers> startChequeRun(db::Database& company, const std::string& typed, std::int64_t offered,
                                            int languageId, kitcore::LockWait& wait)
{
    const std::vector<RunCheque> cheques = readRunCheques(company);
    checkNoNegativeCheque(cheques, languageId);
    const auto numbers = chequeNumbers(typed, cheques.size());
    // An empty list or a typed text that cannot number it returns before the control record is
    // locked or read.
    if (cheques.empty() || !numbers)
        return std::nullopt;
    // `next` is one past the run's last number. Example: three cheques numbered 500, 501, 502 give
    // next 503, so first = 503 - 3 = 500.
    const std::int64_t first = numbers->next - std::int64_t(cheques.size());
    const std::int64_t stored = storedNextNumber(company, wait);
    if (usedMeanwhile(first, offered, stored))
        throw FirstNumberUsed(
            l10n::Text{"Cheque number %1 was given by another run meanwhile. The next cheque number is now %2.",
                       "Le numéro de chèque %1 a été donné entre-temps par une autre impression. Le prochain numéro "
                       "de chèque est maintenant %2."}
                .in(languageId)
                .arg(first)
                .arg(stored),
            stored);
    // The set holds first up to next - 1, for example 500, 501, 502. When several are already
    // issued, the first one the call returns is named, and the user is asked for another first
    // number.
    std::set<std::int64_t> wanted;
    for (std::int64_t number = first; number < numbers->next; ++number)
        wanted.insert(number);
    if (const auto issued = subledger::issuedChequeNumbers(company, wanted); !issued.empty())
        throw ChequeRunRefused(subledger::alreadyIssued(*issued.begin(), languageId) + u' '
                               + l10n::Text{"Type another first number.", "Entrez un autre premier numéro."}.in(
                                   languageId));
    // The checks see the numbers the run will print, while the tables still hold the unnumbered
    // list; only numberCheques below writes the numbers.
    std::vector<RunCheque> numbered = cheques;
    for (std::size_t i = 0; i < numbered.size(); ++i)
        numbered[i].header.chequeNumber = numbers->numbers[i];
    checkChequeList(company, numbered, languageId);
    checkOnAccountNumbers(company, numbered, languageId);
    return numberCheques(company, typed, wait);
}

} // namespace tamdesk::cheques
