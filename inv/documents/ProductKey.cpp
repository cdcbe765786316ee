/*
 * Splits a chosen key at LineCodeLength, so that "AB X1" gives "AB " and "X1".
 */
#include "ProductKey.h"

#include "DocumentRecords.h"

namespace tamdesk::inv {

ProductKey splitProductKey(const QString& chosen)
{
    const auto length = qsizetype(LineCodeLength);
    return {chosen.left(length), chosen.size() > length ? chosen.mid(length) : QString()};
}

} // namespace tamdesk::inv
