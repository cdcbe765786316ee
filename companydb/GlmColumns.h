#pragma once
// The period columns of the chart of accounts by name. Each set (current, budget, last year) has
// fourteen columns: 1 to 13 for the periods, 14 for the opening amount, which also takes postings
// to period 0. Modules name the column of a period through these helpers, never by position.
#include <string>

namespace tamdesk::companydb {

enum class GlmColumnSet { Current, Budget, LastYear };

// The field of period 0 to 13 in a set: period 0 gives "Glm_current14", period 5 "Glm_current5".
// A period outside 0..13 is refused (std::out_of_range).
std::string glmPeriodField(GlmColumnSet set, int period);

inline std::string glmCurrentField(int period) { return glmPeriodField(GlmColumnSet::Current, period); }

} // namespace tamdesk::companydb
