#pragma once
// Twy_dm: the company's control record (the current period) and its chart of accounts (glm), read
// once for the cash-flow files. Nothing is written to the company.
#include "CashFlowRules.h"

#include "db/Database.h"

#include <QObject>

#include <filesystem>

namespace tamdesk::db {
class Owner;
}

namespace tamdesk::gl {

class Twy_dm : public QObject {
public:
    explicit Twy_dm(db::Owner& owner);

    void open(const std::filesystem::path& companyFolder);
    void close();

    int glPeriod() const { return glPeriod_; }
    // Every account of the chart in key order, with its current-year columns.
    std::vector<CashFlowAccount> accounts();

    db::Database TamData;

private:
    int glPeriod_ = 0;
};

} // namespace tamdesk::gl
