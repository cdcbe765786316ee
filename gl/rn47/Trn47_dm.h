#pragma once
// Trn47_dm: the chart of accounts (glm) with the totals of the account shown, its posted lines
// (gla) through the index that leads with their account. Everything is read only.
#include "DisplayRules.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>

namespace tamdesk::ledger {
class GlmColumns;
}

namespace tamdesk::gl {

class Trn47_dm : public QObject {
public:
    explicit Trn47_dm(db::Owner& owner);
    ~Trn47_dm() override;

    void open(const std::filesystem::path& companyFolder);
    void close();

    // Every posted line of an account in the grid's order, read by one query.
    void forEachPostedLine(std::int64_t account, const std::function<void(const PostedLine&)>& take);
    // The posted line current in Table2.
    PostedLine currentPostedLine() const;

    db::Database Database1;
    db::Dataset Table1{Database1};
    db::Dataset Table2{Database1};
    db::DataSource DataSource1{&Table1};
    db::DataSource DataSource2{&Table2};

    // The totals of the account current in Table1, computed after every move; then told.
    AccountTotals totals;
    std::function<void()> totalsChanged;

private:
    void computeTotals();

    std::unique_ptr<ledger::GlmColumns> glmColumns_;
};

} // namespace tamdesk::gl
