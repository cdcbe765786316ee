#pragma once
// The lines one font shaped last, in a fixed number of entries: a report's repeated dates, numbers
// and captions are shaped once, and a stream of lines seen only once (a ledger's amounts) replaces
// the least recently used entry of its pair instead of growing or emptying the whole cache. Its
// storage is made once; finding or replacing a line allocates nothing.
#include "report/ShapedText.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace tamdesk::report {

class ShapedLineCache {
public:
    struct Entry {
        QString text; // empty while the entry holds nothing
        std::shared_ptr<const ShapedText> shaped; // null for text the painter shapes itself
    };

    // Holds at least `lines` lines (a power of two, two at the least).
    explicit ShapedLineCache(std::size_t lines);

    // The entry holding `text` (not empty) when it is cached; otherwise the entry to fill with it,
    // the one of its pair used least recently. Either way it now counts as used last.
    Entry& entryFor(const QString& text);

private:
    std::vector<Entry> entries_;     // pairs: a line can stand only in the pair its hash picks
    std::vector<std::uint32_t> hashes_; // per entry, the hash of the line it was last given for
    std::vector<std::uint8_t> last_; // per pair, the entry used last
    std::size_t pairMask_;
};

} // namespace tamdesk::report
