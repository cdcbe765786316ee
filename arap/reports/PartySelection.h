#pragma once
// Which clients or suppliers a list of the receivables or payables reads: ranges of codes in string
// order and the territory pattern, read in one pass over the table in the order of one index.
#include "kit/core/CodeRange.h"

#include "core/Money.h"

#include <QString>

#include <optional>
#include <vector>

namespace tamdesk::db {
class Dataset;
}

namespace tamdesk::arap {

struct FieldRange {
    const char* field;
    kitcore::TextRange range;
};

struct PartySelection {
    const char* table;
    const char* index;             // empty: the primary index
    std::vector<FieldRange> ranges; // the first one on the index's leading field
    const char* territoryField;
    QString territoryPattern;
};

// The fields of the clients' or suppliers' table that a selection reads.
struct PartyFields {
    const char* table;
    const char* code;
    const char* salesrep; // none: the suppliers, with no salesrep range and no salesrep order
    const char* territory;
};
inline constexpr PartyFields ClientFields{"cli", "Cli_code", "Cli_salesrep", "Cli_terr"};
inline constexpr PartyFields SupplierFields{"sup", "Sup_code", nullptr, "Sup_terr"};

// The clients or suppliers a user chose: ranges as typed (an empty bound leaves its end open), the
// territory pattern, and code or salesrep order.
struct PartyChoice {
    QString fromCode;
    QString toCode;
    QString fromSalesrep;
    QString toSalesrep;
    QString territory;
    bool bySalesrep = false;
};

// The selection of a choice: in code order over the primary index, or by salesrep over "clislsm",
// the range on the index's leading field first.
PartySelection partySelection(const PartyFields& fields, const PartyChoice& choice);

// A balance below which a row is left out (the labels' minimum balance).
struct MinimumBalance {
    const char* field;
    db::Money amount;
};

// Opens `table` (closed, on its database) over the selection: the range on the index's leading
// field goes to the engine as bound values, so only that part of the index is read, and the other
// conditions are tested as each row comes. The rows are never held together in memory.
void openSelection(db::Dataset& table, const PartySelection& selection,
                   std::optional<MinimumBalance> minimum = std::nullopt);

} // namespace tamdesk::arap
