#pragma once
// The list of territories that receivables (dwmusk) and payables (kvmusk) each keep in the data root:
// the same columns and captions over a table of either prefix.
#include "outside/common/Lookup.h"

#include <string>

namespace tamdesk::outside {

// The territories of `table` ("dwmusk" or "kvmusk"), by code; rows with an empty code are left out.
LookupList territoryList(const std::string& table);

} // namespace tamdesk::outside
