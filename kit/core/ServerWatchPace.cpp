/*
 * A failed look doubles the interval from 1000 ms to 2000, 4000 and so on up to 30000 ms, or up to
 * 2000 ms while records are held, and a look that makes every connection resets it to 1000 ms.
 */
#include "kit/core/ServerWatchPace.h"

#include <algorithm>

namespace tamdesk::kitcore {

void ServerWatchPace::after(bool allMade, bool holdsRecords)
{
    intervalMs_ = allMade ? firstMs : std::min(2 * intervalMs_, holdsRecords ? longestHoldingRecordsMs : longestMs);
}

} // namespace tamdesk::kitcore
