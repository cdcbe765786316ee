#pragma once
// The company's control record (the one row of ctrl), read once for a posting: the field the
// posting engine works with (the first bank account) and those its caller posts with (the
// subledger's period and control account, the invoicing counters) come from the one read, so a
// posting opens the record once and uses one state of it.
#include "db/Table.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamdesk::db {
class Database;
}

namespace tamdesk::ledger {

class ControlRecord {
public:
    static constexpr std::string_view FirstBankAccountField = "Ctrl_bank_accnt1";

    // Reads the record now, every field. A company without one reads as blank: identity 0, every
    // field 0 or "".
    explicit ControlRecord(db::Database& company);
    // Reads only `fields` (FieldNotFound for a name the table does not have): the record has over
    // a hundred fields and a posting needs a handful. Asking another one is InvalidRequest.
    ControlRecord(db::Database& company, const std::vector<std::string>& fields);

    // The row's identity, which a posting that writes the record locks; 0 when there is none.
    std::int64_t id() const { return id_; }
    // A field by name (FieldNotFound for a name the table does not have); blank reads as 0 or "".
    std::int64_t integer(std::string_view field) const;
    std::string text(std::string_view field) const;
    double number(std::string_view field) const; // a Float field, as a rate

    // Ctrl_bank_accnt1, the company's first bank account (0 when blank).
    std::int64_t firstBankAccount() const;

private:
    void read(db::Database& company);
    const db::Value& value(std::string_view field) const;

public:
    // The fields a caller reads, as it named them (none when it reads every field), their positions
    // in one definition of the table, and what the read selects: the identity, then those fields.
    // A caller's list is kept per definition, by its serial.
    struct Layout {
        std::uint64_t definition = 0;
        std::vector<std::string> names;
        std::vector<int> positions;
        std::vector<int> selected;
    };

private:
    std::shared_ptr<const db::TableInfo> info_;
    std::shared_ptr<const Layout> layout_;
    mutable size_t lastFound_ = size_t(-1); // where value() found the last field asked (none yet)
    std::int64_t id_ = 0;
    std::vector<db::Value> values_; // empty when there is no record
};

} // namespace tamdesk::ledger
