#include "ReceiptChecks.h"

#include "PostingRefusal.h"
#include "RowType.h"

#include "ledger/PreparedPosting.h"

#include "db/Database.h"
#include "l10n/Text.h"

#include <set>
#include <tuple>

namespace tamdesk::subledger {

ReceiptChecks::ReceiptChecks(db::Database& company, const ReceiptEntry& entry, int languageId)
    : company_(company), entry_(entry), languageId_(languageId)
{
}

ReceiptPlan ReceiptChecks::plan(const ledger::ControlRecord& control) const
{
    if (QString::fromStdString(entry_.reference).trimmed().isEmpty())
        refuse(ReceiptMessage::ReferenceMissing, EntryField::Reference);
    db::Money debits;
    db::Money credits;
    for (const DistributionRow& row : entry_.rows) {
        debits += row.debit;
        credits += row.credit;
    }
    if (debits != credits)
        refuse(ReceiptMessage::OutOfBalance, EntryField::RowAccount, 1);

    ReceiptPlan plan;
    plan.period = int(control.integer(tablesOf(entry_.side).periodField));
    plan.controlAccount = control.integer(tablesOf(entry_.side).controlAccountField);
    plan.bankAccount = control.firstBankAccount();
    for (int row = 1; row <= int(entry_.rows.size()); ++row) {
        const DistributionRow& line = entry_.rows[size_t(row - 1)];
        if (!line.hasAmount())
            continue;
        if (entry_.notFromParty && line.account != 0 && line.account == plan.controlAccount)
            refuse(ReceiptMessage::ControlNotFromParty, EntryField::RowAccount, row);
        plan.postedRows.push_back(row);
    }
    for (int row : plan.postedRows) {
        const DistributionRow& line = entry_.rows[size_t(row - 1)];
        if (line.account == 0)
            throw rowWithoutAccount(row, languageId_);
        if (line.account == plan.controlAccount) {
            plan.controlDebit += ledger::roundedAmount(line.debit);
            plan.controlCredit += ledger::roundedAmount(line.credit);
        }
    }
    return plan;
}

PartyRecord ReceiptChecks::party() const
{
    auto found = findParty(company_, entry_.side, entry_.code);
    if (!found)
        refuse(ReceiptMessage::UnknownParty, EntryField::Code);
    return std::move(*found);
}

void ReceiptChecks::checkRowsFree(const ReceiptRows& rows) const
{
    std::set<std::tuple<std::string, std::string, RowType>> keys; // the date is the entry's
    for (size_t index = 0; index < rows.rows.size(); ++index) {
        const SubledgerRow& row = rows.rows[index];
        if (!keys.emplace(row.invoice, row.reference, row.type).second || rowTaken(company_, entry_.side, row))
            throw takenRefusal(rows, index);
    }
}

SaleRefused ReceiptChecks::takenRefusal(const ReceiptRows& rows, size_t index) const
{
    const SubledgerRow& row = rows.rows[index];
    const QString message = l10n::Text{"Invoice %1 already has a row of type \"%2\" of this date and reference.",
                                       "La facture %1 a déjà une ligne de type « %2 » de cette date et de cette "
                                       "référence."}
                                .in(languageId_)
                                .arg(QString::fromStdString(row.invoice), typeName(entry_.side, row.type, languageId_));
    const int payment = rows.paymentOf[index];
    return payment != 0 ? SaleRefused(message, EntryField::Invoice, payment)
                        : SaleRefused(message, EntryField::Reference);
}

void ReceiptChecks::refuse(ReceiptMessage message, EntryField field, int row) const
{
    throw SaleRefused(receiptMessage(entry_.side, message, languageId_), field, row);
}

} // namespace tamdesk::subledger
