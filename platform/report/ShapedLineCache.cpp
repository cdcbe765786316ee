#include "report/ShapedLineCache.h"

#include <algorithm>
#include <bit>

namespace tamdesk::report {

namespace {
// FNV-1a over the UTF-16 units: report lines are short, and this costs a few cycles a character.
std::uint32_t lineHash(const QString& text)
{
    std::uint32_t hash = 2166136261u;
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    return hash;
}
} // namespace

ShapedLineCache::ShapedLineCache(std::size_t lines) :
    entries_(std::bit_ceil(std::max<std::size_t>(lines, 2))), hashes_(entries_.size()), last_(entries_.size() / 2),
    pairMask_(entries_.size() / 2 - 1)
{
}

ShapedLineCache::Entry& ShapedLineCache::entryFor(const QString& text)
{
    const std::uint32_t hash = lineHash(text);
    const std::size_t first = (hash & pairMask_) * 2;
    // The hashes spare reading the text of an entry that holds another line.
    const auto holds = [&](std::size_t entry) { return hashes_[entry] == hash && entries_[entry].text == text; };
    std::size_t entry = first + (last_[first / 2] ^ 1u);
    if (holds(first))
        entry = first;
    else if (holds(first + 1))
        entry = first + 1;
    last_[first / 2] = std::uint8_t(entry - first);
    hashes_[entry] = hash;
    return entries_[entry];
}

} // namespace tamdesk::report
