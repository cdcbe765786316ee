#include "ByProductSelection.h"

#include "core/MoneyPercent.h"

#include <stdexcept>

namespace tamdesk::inv {

db::Money shippedDiscount(double discountPercent, double qtyShip, double price)
{
    try {
        // Each number by its decimal form, then one exact product rounded once to four decimals.
        return db::productRounded(db::Money::fromDouble(discountPercent), db::Money::fromDouble(qtyShip),
                                  db::Money::fromDouble(price), 100, db::Money::decimals, db::Rounding::HalfAwayFromZero);
    } catch (const std::exception&) {
        return {};
    }
}

ShippedAmounts shippedAmounts(const std::string& type, double qtyShip, db::Money total)
{
    if (type == "1")
        return {qtyShip, total};
    return {0, {}};
}

} // namespace tamdesk::inv
