#pragma once
// The lookups of the outside libraries: a list of rows that a fixed query reads from the current
// company or from the data root, shown in the kit's pick-a-row dialog, and the key of the row the
// user chose. A list that cannot be read is reported in the current language and counts as
// cancelled; nothing thrown leaves these functions.
#include "kit/core/LinkSection.h"
#include "kit/PickRowModel.h"

#include "db/Value.h"
#include "l10n/Text.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tamdesk::outside {

enum class LookupFolder { Company, DataRoot };

struct LookupList {
    l10n::Text caption;
    LookupFolder folder = LookupFolder::Company;
    std::string sql; // fixed text; every value comes through `params`
    std::vector<std::pair<std::string, db::Value>> params;
    std::vector<kit::PickColumn> columns;
    kit::PickKey key; // empty: the first column's value
};

// Makes the list for a call; may refuse the call's inputs by throwing.
using ListMaker = std::function<LookupList(const kit::TLinkSection&)>;

// Shows the list in the call's language; the chosen key, or nothing when cancelled.
std::optional<db::Value> pickRow(const kit::TLinkSection& link, const ListMaker& makeList) noexcept;
// The chosen key as text, "" when cancelled.
std::string pickText(const kit::TLinkSection& link, const ListMaker& makeList) noexcept;
// The chosen key as a number, 0 when cancelled.
int pickNumber(const kit::TLinkSection& link, const ListMaker& makeList) noexcept;

// Makes the call's language (Link_language, when it is one of the two) the current one.
void useLanguageOf(const kit::TLinkSection& link);

// The folder a list reads: the data root (Link_data_dir) or the company folder beside it. An empty
// Link_company means company 1; anything but a company number is refused.
std::string lookupFolder(const kit::TLinkSection& link, LookupFolder folder);

} // namespace tamdesk::outside
