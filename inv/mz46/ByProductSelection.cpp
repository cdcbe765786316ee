#include "ByProductSelection.h"

#include <cstdint>
#include <stdexcept>

namespace tamdesk::inv {

db::Money shippedDiscount(double discountPercent, double qtyShip, double price)
{
    try {
        // Each number by its decimal form, then one exact product rounded once to four decimals.
        const db::Money rate = db::Money::fromDouble(discountPercent);
        const db::Money quantity = db::Money::fromDouble(qtyShip);
        const db::Money unit = db::Money::fromDouble(price);
        const __int128 scale = db::Money::scale;
        const __int128 exact = __int128(rate.raw()) * quantity.raw() * unit.raw();
        const __int128 divisor = scale * scale * 100;
        const __int128 half = divisor / 2;
        const __int128 rounded = exact >= 0 ? (exact + half) / divisor : -((-exact + half) / divisor);
        if (rounded > INT64_MAX || rounded < INT64_MIN)
            return {};
        return db::Money::fromRaw(std::int64_t(rounded));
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
