/*
 * Walks each record of the glm table and copies its data fields, in order, into one reused Row. It
 * reads that Row as balances through column positions taken from the catalogue, and hands each
 * account to take.
 */
#include "ledger/AccountReader.h"

#include "db/Database.h"
#include "db/Dataset.h"

namespace tamdesk::ledger {

void forEachAccount(db::Database& company, const std::function<void(const AccountRow&)>& take)
{
    const GlmColumns columns(*company.catalogue().info("glm"));
    db::Dataset accounts(company);
    accounts.setTableName("glm");
    accounts.open();
    db::Row row;
    // AccountRow refers to balances, which refers to row; both change at the next record, so take
    // must not keep the row past its call.
    for (accounts.first(); !accounts.eof() && !accounts.isEmpty(); accounts.next()) {
        row.values.clear();
        for (const auto& field : accounts.fields())
            if (field->kind() == db::FieldKind::Data)
                row.values.push_back(field->value());
        const AccountBalances balances(columns, row);
        take(AccountRow{accounts.field("Glm_account").asInteger(), accounts.field("Glm_description").asText(),
                        accounts.field("Glm_type").asText(), balances});
    }
    accounts.close();
}

} // namespace tamdesk::ledger
