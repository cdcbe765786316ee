/*
 * Finds the company's first bank account by reading only that field of the control record, then
 * copies a template bank item once for each line posted to it.
 */
#include "ledger/BankItems.h"

#include "ledger/ControlRecord.h"

namespace tamdesk::ledger {

std::int64_t firstBankAccount(db::Database& company)
{
    return ControlRecord(company, {std::string(ControlRecord::FirstBankAccountField)}).firstBankAccount();
}

std::vector<BankItem> bankItemsFor(const std::vector<Entry>& entries, std::int64_t bankAccount, const BankItem& item)
{
    std::vector<BankItem> items;
    // A blank account (0) gives no items, even for lines whose account is 0.
    if (bankAccount == 0)
        return items;
    for (const auto& entry : entries)
        for (const auto& line : entry.lines)
            if (line.account == bankAccount) {
                items.push_back(item);
                items.back().amount = line.amount;
            }
    return items;
}

} // namespace tamdesk::ledger
