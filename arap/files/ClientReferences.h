#pragma once
// The salesreps, territories and terms a client names, read from their tables: the salesreps of
// the company, the territories and terms of the data root, which every company shares. Each test
// is one keyed read, bound to its value.
#include "ClientRules.h"

#include <QString>

#include <array>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::arap {

class ClientTables : public ClientReferences {
public:
    ClientTables(db::Database& company, db::Database& dataRoot) : company_(company), dataRoot_(dataRoot) {}

    bool salesrepExists(const std::string& code) override;
    bool territoryExists(const std::string& code) override;
    std::optional<int> termDays(int code) override;

private:
    db::Database& company_;
    db::Database& dataRoot_;
};

// The names of the price lists 1 to 5 in the company's control record (empty without one).
std::array<QString, 5> readPriceListNames(db::Database& company);

} // namespace tamdesk::arap
