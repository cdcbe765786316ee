/*
 * Names the chart-of-accounts column of a period in one of three column sets.
 */
#include "companydb/GlmColumns.h"

#include <stdexcept>

namespace tamdesk::companydb {

std::string glmPeriodField(GlmColumnSet set, int period)
{
    if (period < 0 || period > 13)
        throw std::out_of_range("a ledger period is 0 to 13, not " + std::to_string(period));
    const char* prefix = set == GlmColumnSet::Current ? "Glm_current"
        : set == GlmColumnSet::Budget                 ? "Glm_budget"
                                                      : "Glm_ly";
    // Period 0 shares column 14 with the opening amount, so budget period 0 gives "Glm_budget14".
    // Any set other than Current or Budget gives "Glm_ly".
    return prefix + std::to_string(period == 0 ? 14 : period);
}

} // namespace tamdesk::companydb
