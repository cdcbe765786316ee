#pragma once
// perDefinition: what a caller works out from a table's definition alone (field positions, say),
// worked out once per definition on each thread. It is kept for the definition it came from (by
// TableLookups::serial, which no other definition ever has) and worked out again once the table's
// info is another: the catalogue gives another after the table changed. One entry per call site
// (per type of `make`): two tables read in turn at one site have theirs worked out in turn.
#include "db/Catalogue.h"

#include <cstdint>
#include <memory>
#include <type_traits>

namespace tamdesk::db {

template <typename Make>
std::shared_ptr<const std::invoke_result_t<const Make&, const TableInfo&>> perDefinition(const TableInfo& table,
                                                                                        const Make& make)
{
    using Made = std::invoke_result_t<const Make&, const TableInfo&>;
    thread_local std::uint64_t keptFor = 0; // no definition's serial
    thread_local std::shared_ptr<const Made> kept;
    if (!kept || keptFor != table.lookups->serial) {
        kept = std::make_shared<const Made>(make(table));
        keptFor = table.lookups->serial;
    }
    return kept;
}

} // namespace tamdesk::db
