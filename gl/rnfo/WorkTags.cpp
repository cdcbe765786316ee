/*
 * Holds the definitions being edited in a vector, with a counter that after every reset, store or
 * next is at least the highest stored tag number, so a number from next never repeats a stored
 * one. renumberPasted builds on find, next and store to copy definitions. keptFor filters the
 * vector against the tags in a text when the statement is saved.
 */
#include "WorkTags.h"

#include <algorithm>
#include <set>

namespace tamdesk::gl {

void WorkTags::reset(std::vector<TagRow> rows)
{
    rows_ = std::move(rows);
    counter_ = 0;
    // With no rows the counter stays 0, so the first next() gives 1; rows tagged 3 and 7 make it
    // 7, and the next number is 8.
    for (const TagRow& row : rows_)
        counter_ = std::max(counter_, row.tag);
}

TagRow WorkTags::next()
{
    TagRow row;
    row.tag = ++counter_;
    return row;
}

void WorkTags::store(const TagRow& row)
{
    auto found = std::find_if(rows_.begin(), rows_.end(), [&](const TagRow& r) { return r.tag == row.tag; });
    if (found != rows_.end())
        *found = row;
    else
        rows_.push_back(row);
    counter_ = std::max(counter_, row.tag);
}

const TagRow* WorkTags::find(int tag) const
{
    auto found = std::find_if(rows_.begin(), rows_.end(), [&](const TagRow& r) { return r.tag == tag; });
    return found == rows_.end() ? nullptr : &*found;
}

std::vector<PastedTag> WorkTags::renumberPasted(const ledger::ColouredText& pasted)
{
    std::vector<PastedTag> placed;
    for (const ledger::TagPlace& place : ledger::tagsIn(pasted)) {
        const TagRow* definition = find(place.number);
        if (!definition) {
            placed.push_back({place.position, std::nullopt});
            continue;
        }
        // The copy is taken before store because push_back can reallocate rows_ and leave
        // definition dangling.
        TagRow copy = *definition;
        copy.tag = next().tag;
        store(copy);
        placed.push_back({place.position, copy.tag});
    }
    return placed;
}

std::vector<TagRow> WorkTags::keptFor(const ledger::ColouredText& text) const
{
    std::set<int> standing;
    for (const ledger::TagPlace& place : ledger::tagsIn(text))
        standing.insert(place.number);
    std::vector<TagRow> kept;
    for (const TagRow& row : rows_)
        if (standing.count(row.tag))
            kept.push_back(row);
    std::sort(kept.begin(), kept.end(), [](const TagRow& a, const TagRow& b) { return a.tag < b.tag; });
    return kept;
}

} // namespace tamdesk::gl
