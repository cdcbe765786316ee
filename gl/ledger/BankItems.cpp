#include "ledger/BankItems.h"

#include "db/Database.h"
#include "db/Dataset.h"

namespace tamdesk::ledger {

std::int64_t firstBankAccount(db::Database& company)
{
    db::Dataset control(company);
    control.setTableName("ctrl");
    control.open();
    control.first();
    return control.eof() ? 0 : control["Ctrl_bank_accnt1"].asInteger();
}

std::vector<BankItem> bankItemsFor(const std::vector<Entry>& entries, std::int64_t bankAccount, const BankItem& item)
{
    std::vector<BankItem> items;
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
