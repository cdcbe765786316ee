#pragma once
// The four totals under the lines grid (sub-total, the two taxes, total): the sums the lines make,
// hidden while a document waits for its client.
#include "LineRules.h"

#include <array>

class QLineEdit;

namespace tamdesk::inv {

// How the entry shows an amount, in a line as in the totals, so that a line's total reads as the
// total it makes.
inline constexpr const char* AmountFormat = "#,##0.00";

class TotalsRow {
public:
    explicit TotalsRow(const std::array<QLineEdit*, 4>& fields) : fields_(fields) {}

    void show(const DocumentTotals& totals);
    void setShown(bool shown);
    // Empty and shown, as the form opens.
    void clear();

private:
    std::array<QLineEdit*, 4> fields_;
};

} // namespace tamdesk::inv
