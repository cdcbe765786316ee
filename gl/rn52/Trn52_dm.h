#pragma once
// Trn52_dm: the company's bank items (concil), the bank account's row of the chart (glm) for its
// book balance, and the control record (ctrl). The amounts typed on the second tab stay in the form:
// nothing of them is written anywhere.
#include "BankItemStore.h"

#include "db/Database.h"

#include <QObject>

#include <filesystem>
#include <memory>

namespace tamdesk::db {
class Owner;
}
namespace tamdesk::ledger {
class GlmColumns;
}

namespace tamdesk::gl {

class Trn52_dm : public QObject {
public:
    explicit Trn52_dm(db::Owner& owner);
    ~Trn52_dm() override;

    void open(const std::filesystem::path& companyFolder);
    void close();

    int glPeriod() const { return glPeriod_; }
    // The bank account's balance at the end of `period` (0: the opening balance), read now.
    db::Money bookBalance(int period);

    // Every bank item as stored now; tagging and removing write at once.
    std::vector<ReconciliationItem> items() { return store_.read(); }
    void setTagged(const std::vector<std::int64_t>& ids, bool tagged);
    void remove(const std::vector<std::int64_t>& ids);

    db::Database Database1;

private:
    BankItemStore store_{Database1};
    std::unique_ptr<ledger::GlmColumns> glmColumns_;
    std::int64_t bankAccount_ = 0;
    int glPeriod_ = 0;
};

} // namespace tamdesk::gl
