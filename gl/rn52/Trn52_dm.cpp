/*
 * Opens the company's database, reads the bank account and the current G/L period from the control
 * table, and computes the bank account's book balance from its glm row on request. Tagging and
 * removing bank items go to the item store, each under a lock-wait object. `open` must run before
 * `bookBalance`, because it creates the glm column layout that `bookBalance` dereferences.
 */
#include "Trn52_dm.h"

#include "kit/LockRetry.h"
#include "kit/ModuleInstance.h"
#include "ledger/Balances.h"

#include "db/Dataset.h"
#include "db/Table.h"

namespace tamdesk::gl {

Trn52_dm::Trn52_dm(db::Owner& owner) : Database1(owner)
{
    setObjectName("Trn52_dm");
}

Trn52_dm::~Trn52_dm() = default;

void Trn52_dm::open(const std::filesystem::path& companyFolder)
{
    kit::ModuleInstance::pointAt(Database1, companyFolder);
    glmColumns_ = std::make_unique<ledger::GlmColumns>(*Database1.catalogue().info("glm"));
    db::Dataset control(Database1);
    control.setTableName("ctrl");
    control.open();
    control.first();
    // With an empty control table, the bank account and the period keep their earlier values,
    // which are 0 before the first open.
    if (!control.eof() && !control.isEmpty()) {
        bankAccount_ = control.field("Ctrl_bank_accnt1").asInteger();
        glPeriod_ = static_cast<int>(control.field("Ctrl_gl_period").asInteger());
    }
    control.close();
}

void Trn52_dm::close()
{
    if (Database1.isOpen())
        Database1.close();
}

db::Money Trn52_dm::bookBalance(int period)
{
    db::Table glm(Database1, "glm");
    const auto account = glm.readByKey({db::Value(bankAccount_)});
    // No glm row for the account gives a default (zero) amount. For example, bank account 0 from
    // an empty control table gives zero.
    if (!account)
        return {};
    return gl::bookBalance(ledger::AccountBalances(*glmColumns_, *account), period);
}

void Trn52_dm::setTagged(const std::vector<std::int64_t>& ids, bool tagged)
{
    // The wait object lives for the length of the store's write and is handed to it with each
    // call.
    kit::DialogLockWait wait;
    store_.setTagged(ids, tagged, wait);
}

void Trn52_dm::remove(const std::vector<std::int64_t>& ids)
{
    kit::DialogLockWait wait;
    store_.removeTagged(ids, wait);
}

} // namespace tamdesk::gl
