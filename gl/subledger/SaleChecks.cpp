/*
 * Checks a sale before the posting writes anything. plan() checks the entry itself and, from the
 * control record, finds the rows to post and the first control row. party() finds the client or
 * supplier and checks the invoice against its rows, and checkInvoice can also run alone just
 * before writing. Every refusal goes through refuse(), which throws SaleRefused with the side's
 * message in the user's language.
 */
#include "SaleChecks.h"

#include "PostingRefusal.h"
#include "SaleRules.h"

#include "db/Database.h"

#include <algorithm>
#include <stdexcept>

namespace tamdesk::subledger {

namespace {

bool blank(const std::string& text)
{
    // Trimmed through QString, so a text made only of spaces counts as missing.
    return QString::fromStdString(text).trimmed().isEmpty();
}

} // namespace

SaleChecks::SaleChecks(db::Database& company, const SaleEntry& entry, int languageId)
    : company_(company), entry_(entry), languageId_(languageId)
{
}

ledger::ControlRecord SaleChecks::readControl() const
{
    const SideTables& tables = tablesOf(entry_.side);
    return ledger::ControlRecord(company_, {tables.periodField, tables.controlAccountField});
}

SalePlan SaleChecks::plan(const ledger::ControlRecord& control) const
{
    // A row count or type outside the form's range is a caller error, thrown as invalid_argument
    // rather than a SaleRefused meant for the user.
    if (entry_.rows.size() > size_t(MaxSaleRows))
        throw std::invalid_argument("a sale has at most nine rows");
    if (std::find(EntryTypes.begin(), EntryTypes.end(), entry_.type) == EntryTypes.end())
        throw std::invalid_argument("an entry posts a sale, a debit, a credit or an adjustment");
    // The two sides check in different orders, so when several checks fail the user sees a
    // different first refusal: receivables reports the balance first, payables last.
    if (entry_.side == Side::Receivables) {
        checkBalance();
        checkInvoiceGiven();
        checkReferenceGiven();
    } else {
        checkInvoiceGiven();
        checkReferenceGiven();
        checkBalance();
    }

    SalePlan plan;
    plan.period = int(control.integer(tablesOf(entry_.side).periodField));
    plan.controlAccount = control.integer(tablesOf(entry_.side).controlAccountField);
    plan.invoice = storedInvoice(entry_.invoice);
    for (int row = 1; row <= int(entry_.rows.size()); ++row) {
        const SaleRow& line = entry_.rows[size_t(row - 1)];
        if (!line.hasAmount())
            continue;
        // An account of 0 is never taken for the control account. A cash sale touching the control
        // account is refused. Otherwise the first such row becomes controlRow: control rows 3 and
        // 5 give controlRow 3.
        if (line.account != 0 && line.account == plan.controlAccount) {
            if (entry_.cash)
                refuse(EntryMessage::CashOnControl, EntryField::RowAccount, row);
            if (plan.controlRow == 0)
                plan.controlRow = row;
        }
        plan.postedRows.push_back(row);
    }
    // This runs after the loop, so a cash-on-control refusal on any row is reported before a
    // missing account.
    for (int row : plan.postedRows)
        if (entry_.rows[size_t(row - 1)].account == 0)
            throw rowWithoutAccount(row, languageId_);
    return plan;
}

PartyRecord SaleChecks::party(PostingTables& tables) const
{
    auto found = tables.parties.find(entry_.code);
    if (!found)
        refuse(EntryMessage::UnknownParty, EntryField::Code);
    checkInvoice(tables.rows, *found);
    return std::move(*found);
}

void SaleChecks::checkInvoice(SubledgerRows& rows, const PartyRecord& party) const
{
    if (const auto refusal = invoiceRefusal(rows, entry_.type, party.code, entry_.invoice))
        refuse(*refusal, EntryField::Invoice);
}

void SaleChecks::refuse(EntryMessage message, EntryField field, int row) const
{
    throw SaleRefused(entryMessage(entry_.side, message, languageId_), field, row);
}

void SaleChecks::checkBalance() const
{
    db::Money debits;
    db::Money credits;
    for (const SaleRow& row : entry_.rows) {
        debits += row.debit;
        credits += row.credit;
    }
    if (debits != credits)
        refuse(EntryMessage::OutOfBalance, EntryField::RowAccount, 1);
}

void SaleChecks::checkInvoiceGiven() const
{
    if (blank(entry_.invoice))
        refuse(EntryMessage::InvoiceMissing, EntryField::Invoice);
}

void SaleChecks::checkReferenceGiven() const
{
    if (entry_.type != RowType::Sale && blank(entry_.reference))
        refuse(EntryMessage::ReferenceMissing, EntryField::Reference);
}

} // namespace tamdesk::subledger
