#include "ChequeRun.h"

#include "kit/core/LockSet.h"
#include "kit/core/Posting.h"
#include "ledger/PostingEngine.h"
#include "ledger/PostingError.h"
#include "ledger/PostingWriter.h"
#include "subledger/PartyRecord.h"

#include "ChequeRunChecks.h"
#include "ChequeTables.h"

#include "core/Text.h"
#include "db/Catalogue.h"
#include "db/Database.h"
#include "db/ReadSnapshot.h"
#include "db/Table.h"

#include <array>
#include <map>
#include <optional>

namespace tamdesk::cheques {

namespace {

using subledger::Side;

constexpr std::size_t StoredNameLength = 40;

// The run's writes beside the posting; inside its transaction, under its locks, with the suppliers
// as the checks read them there.
void writeRun(db::Database& company, const CheckedRun& run, int languageId)
{
    db::Table ctrl(company, "ctrl");
    ctrl.update(run.controlId, {{ctrl.fieldIndex("Ctrl_ap_chqno1"), run.nextNumber}});
    subledger::SubledgerRows payments(company, Side::Payables);
    subledger::Parties parties(company, Side::Payables);
    std::map<std::string, subledger::PartyRecord> suppliers = run.suppliers;
    for (const Cheque& cheque : run.cheques) {
        const ChequeHeader& header = cheque.header;
        if (header.supplier.empty())
            continue;
        subledger::PartyRecord& supplier = suppliers.at(header.supplier);
        const db::Money change = -header.distribution[0].amount;
        parties.updateAfterPayment(supplier, change, *header.date, false);
        supplier.balance += change; // two cheques of one supplier each add to the balance
        for (const ChequeLine& line : cheque.lines)
            if (!payments.insertUnlessTaken(paymentRow(header, line)))
                refuseTakenPayment(header, line, languageId);
    }
    db::Catalogue catalogue(company);
    catalogue.empty("apchqd");
    catalogue.empty("apchqh");
}

// One run over the list as read now. Under the locks, inside the transaction, the run writes only
// what it checked: when nothing was written to the books since its checks, as it checked it;
// otherwise, when the list read again is the same, after the same checks again, which must need no
// other locks. Nothing when the list or the locks it needs changed meanwhile: the caller starts
// over from what the books now hold.
std::optional<int> postAsRead(db::Database& company, int languageId, kitcore::LockWait& wait)
{
    // Every check before the locks reads one state of the books, under one read lock.
    std::optional<db::ReadSnapshot> snapshot(std::in_place, company);
    const std::vector<Cheque> list = readCheques(company);
    if (list.empty())
        return 0;
    const CheckedRun checked = checkRun(company, list, languageId);
    kitcore::LockSet locks(company);
    addRunLocks(checked, locks);
    bool unchanged = true;
    try {
        const ledger::PreparedPosting posting =
            ledger::preparePosting(company, chequeRunPosting(checked.cheques, readPeriodNames(company)));
        ledger::addLocks(posting, locks);
        const auto state = snapshot->state();
        snapshot.reset(); // the locks are waited for, and the run written, outside it
        kitcore::postAtomically(company, locks, wait, [&] {
            // Asked before this transaction writes anything. Inside it, no other workstation writes
            // a cheque of these numbers, nor with the suppliers held pays their invoices, until the
            // commit.
            std::optional<CheckedRun> again;
            if (!company.unchangedSince(state)) {
                unchanged = readCheques(company) == list;
                if (unchanged) {
                    again = checkRun(company, list, languageId);
                    unchanged = sameLocks(*again, checked);
                }
                if (!unchanged)
                    return;
            }
            ledger::writePosting(company, posting);
            writeRun(company, again ? *again : checked, languageId);
        });
    } catch (const ledger::PostingError& error) {
        refuseFromEngine(error, checked.cheques, languageId);
    }
    return unchanged ? std::optional(int(list.size())) : std::nullopt;
}

} // namespace

ChequeRunRefused::ChequeRunRefused(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

ledger::Posting chequeRunPosting(const std::vector<Cheque>& cheques, const std::vector<PeriodName>& periods)
{
    ledger::Posting posting;
    posting.entries.reserve(cheques.size());
    std::array<std::optional<int>, 12> periodOfMonth; // each month's found once
    for (const Cheque& cheque : cheques) {
        const ChequeHeader& header = cheque.header;
        const db::Date date = header.date.value();
        std::optional<int>& period = periodOfMonth.at(size_t(date.month() - 1));
        if (!period)
            period = chequePeriod(periods, date.month());
        ledger::Entry entry;
        const std::vector<int> numbers = postedLineNumbers(header);
        entry.lines.reserve(numbers.size());
        for (const int number : numbers) {
            const DistributionLine& line = header.distribution.at(size_t(number - 1));
            ledger::Line made;
            made.account = line.account;
            made.period = *period;
            made.journal = ledger::CashDisbursementsJournal;
            made.date = date;
            made.reference = header.chequeNumber;
            made.amount = line.amount;
            made.description = header.name;
            made.addToExisting = line.account != header.distribution[0].account;
            entry.lines.push_back(std::move(made));
        }
        posting.entries.push_back(std::move(entry));
        if (header.amount >= db::Money())
            posting.bankItems.push_back({ledger::PayablesCheque, header.chequeNumber, header.supplier,
                                         db::cutToCharacters(header.name, StoredNameLength), date, -header.amount});
    }
    return posting;
}

int postChequeRun(db::Database& company, int languageId, kitcore::LockWait& wait)
{
    for (;;)
        if (const auto posted = postAsRead(company, languageId, wait))
            return *posted;
}

} // namespace tamdesk::cheques
