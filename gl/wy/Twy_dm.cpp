/*
 * Reads, through TamData, the company's current ledger period from its control table and every row
 * of its chart of accounts for the cash-flow files. open must run first, because it points TamData
 * at the company folder.
 */
#include "Twy_dm.h"

#include "kit/ModuleInstance.h"
#include "ledger/Balances.h"

#include "db/Dataset.h"

namespace tamdesk::gl {

Twy_dm::Twy_dm(db::Owner& owner) : TamData(owner)
{
    setObjectName("Twy_dm");
}

void Twy_dm::open(const std::filesystem::path& companyFolder)
{
    kit::ModuleInstance::pointAt(TamData, companyFolder);
    db::Dataset control(TamData);
    control.setTableName("ctrl");
    control.open();
    control.first();
    // An empty control table leaves glPeriod_ unchanged, which is 0 on a new object.
    if (!control.eof() && !control.isEmpty())
        glPeriod_ = static_cast<int>(control.field("Ctrl_gl_period").asInteger());
    control.close();
}

void Twy_dm::close()
{
    if (TamData.isOpen())
        TamData.close();
}

std::vector<CashFlowAccount> Twy_dm::accounts()
{
    db::Dataset glm(TamData);
    glm.setTableName("glm");
    glm.open();
    std::vector<CashFlowAccount> result;
    for (glm.first(); !glm.eof() && !glm.isEmpty(); glm.next()) {
        CashFlowAccount account;
        account.account = glm.field("Glm_account").asInteger();
        account.description = QString::fromStdString(glm.field("Glm_description").asText());
        account.type = QString::fromStdString(glm.field("Glm_type").asText());
        // Each index of current takes that period's Current column. Index 0 is the one
        // cashFlowFiles treats as the opening balance.
        for (int period = 0; period <= ledger::LastPeriod; ++period)
            account.current[size_t(period)] = glm.field(ledger::columnName(ledger::ColumnSet::Current, period)).asMoney();
        result.push_back(std::move(account));
    }
    glm.close();
    return result;
}

} // namespace tamdesk::gl
