#pragma once
// What the product file checks before a product is written, in its order. No widgets.
#include "l10n/Text.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tamdesk::inv {

enum class ProductMessage { ItemCode = 0, LineCode = 1, Account = 2 };

// The message in both languages.
l10n::Text productMessage(ProductMessage id);

// The first refusal of a product about to be written: a sales account that is 0 or not in the
// chart; a line code shorter than three characters or starting with a blank; an item code that is
// empty or starts with a blank.
std::optional<ProductMessage> productRefusal(std::string_view lineCode, std::string_view itemCode,
                                             std::int64_t salesAccnt, bool accountInChart);

} // namespace tamdesk::inv
