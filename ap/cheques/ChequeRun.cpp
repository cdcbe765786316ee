#include "ChequeRun.h"

#include "kit/core/LockSet.h"
#include "ledger/CheckedPosting.h"
#include "ledger/PostingError.h"
#include "subledger/PartyRecord.h"

#include "ChequeRunChecks.h"
#include "ChequeTables.h"

#include "core/Text.h"
#include "db/Catalogue.h"
#include "db/Database.h"
#include "db/Table.h"

#include <array>
#include <map>
#include <optional>
#include <utility>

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
    size_t payment = 0; // the first of the cheque's payment rows, which come cheque after cheque
    for (size_t index = 0; index < run.cheques.size(); ++index) {
        const RunHeader& header = run.cheques[index].header;
        if (header.supplier.empty())
            continue;
        subledger::PartyRecord& supplier = suppliers.at(header.supplier);
        const db::Money change = -payablesMovement(header);
        parties.updateAfterPayment(supplier, change, *header.date, false);
        supplier.balance += change; // two cheques of one supplier each add to the balance
        for (; payment < run.payments.size() && run.payer[payment] == index; ++payment)
            if (!payments.insertUnlessTaken(run.payments[payment]))
                refuseTakenPayment(header, run.payments[payment].invoice, languageId);
    }
    db::Catalogue catalogue(company);
    catalogue.empty("apchqd");
    catalogue.empty("apchqh");
}

// The list as read and checked; no run when it is empty.
struct CheckedList {
    std::optional<CheckedRun> run;
    std::optional<ledger::Posting> posting;
};

} // namespace

ChequeRunRefused::ChequeRunRefused(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

bool hasBankItem(const RunHeader& header)
{
    return header.amount > db::Money();
}

ledger::Posting chequeRunPosting(const std::vector<RunCheque>& cheques, const std::vector<PeriodName>& periods)
{
    ledger::Posting posting;
    posting.entries.reserve(cheques.size());
    std::array<std::optional<int>, 12> periodOfMonth; // each month's found once
    for (const RunCheque& cheque : cheques) {
        const RunHeader& header = cheque.header;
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
        if (hasBankItem(header))
            posting.bankItems.push_back({ledger::PayablesCheque, header.chequeNumber, header.supplier,
                                         db::cutToCharacters(header.name, StoredNameLength), date, -header.amount});
    }
    return posting;
}

int postChequeRun(db::Database& company, int languageId, kitcore::LockWait& wait)
{
    // Under the locks, the run writes the list as it then reads it; inside its transaction no other
    // workstation writes a cheque of its numbers, nor with the suppliers held pays their invoices,
    // until the commit.
    const ledger::CheckedPosting<CheckedList> run{
        .check =
            [&] {
                CheckedList checked;
                std::vector<RunCheque> list = readRunCheques(company);
                if (list.empty())
                    return checked;
                checked.run = checkRun(company, std::move(list), languageId);
                checked.posting = chequeRunPosting(checked.run->cheques, readPeriodNames(company));
                return checked;
            },
        .lock =
            [](const CheckedList& checked, kitcore::LockSet& locks) {
                if (checked.run)
                    addRunLocks(*checked.run, locks);
            },
        .write =
            [&](const CheckedList& checked, bool) {
                if (checked.run)
                    writeRun(company, *checked.run, languageId);
            },
        .refuse = [&](const ledger::PostingError& error,
                      const CheckedList& checked) { refuseFromEngine(error, checked.run->cheques, languageId); },
    };
    const CheckedList posted = run.post(company, wait);
    return posted.run ? int(posted.run->cheques.size()) : 0;
}

} // namespace tamdesk::cheques
