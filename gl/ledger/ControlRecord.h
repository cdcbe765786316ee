#pragma once
// The company's control record (the one row of ctrl), read once for a posting: the field the
// posting engine works with (the first bank account) and those its caller posts with (the
// subledger's period and control account, the invoicing counters) come from the one read, so a
// posting opens the record once and uses one state of it.
#include "db/Table.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::ledger {

class ControlRecord {
public:
    // Reads the record now. A company without one reads as blank: identity 0, every field 0 or "".
    explicit ControlRecord(db::Database& company);

    // The row's identity, which a posting that writes the record locks; 0 when there is none.
    std::int64_t id() const { return row_ ? row_->id : 0; }
    // A field by name (FieldNotFound for a name the table does not have); blank reads as 0 or "".
    std::int64_t integer(std::string_view field) const;
    std::string text(std::string_view field) const;
    double number(std::string_view field) const; // a Float field, as a rate

    // Ctrl_bank_accnt1, the company's first bank account (0 when blank).
    std::int64_t firstBankAccount() const;

private:
    db::Value value(std::string_view field) const;

    std::shared_ptr<const db::TableInfo> info_;
    std::optional<db::Row> row_;
};

} // namespace tamdesk::ledger
