/*
 * Builds the rights check lists from the launcher's option menus. Each item's text is its group
 * number plus one in angle brackets, followed by the trimmed caption, and the item records the
 * group and item indexes that address its rights bit. The lists are sorted by menu number, and
 * then fixed texts replace chosen items: first the texts the lists keep with their own blanks,
 * then, when neutral wording is asked for, the international wording.
 */
#include "RightsLists.h"

#include "kit/core/MenuLayout.h"

#include "l10n/Language.h"

#include <algorithm>

namespace tamdesk::sysmgr {

namespace {
struct NeutralCaption {
    int menu;
    int position; // in the whole list, counted from 0
    int language;
    const char* text;
};
// English items whose blanks differ from the menu's captions: the lists keep them as they are.
constexpr NeutralCaption listOwnCaptions[] = {
    {3, 4, l10n::English, "<1> Maintenance of cheque  format"},
    {4, 2, l10n::English, "<3> Display invoices/orders/quotes "},
    {4, 3, l10n::English, "<3> Invoice/order/quote register "},
    {4, 4, l10n::English, "<3> List of invoices/orders/quotes "},
};
constexpr NeutralCaption neutralCaptions[] = {
    {0, 11, l10n::English, "<3> Tax 1 and Tax 2 report"},
    {2, 4, l10n::English, "<2> Edit check entries"},
    {2, 7, l10n::English, "<3> List of checks to be issued"},
    {2, 11, l10n::English, "<4> Print and update checks"},
    {3, 4, l10n::English, "<1> Maintenance of check format"},
    {0, 11, l10n::French, "<3> Rapport Taxe 1 et Taxe 2"},
};
} // namespace

std::vector<RightsList> rightsLists(int language, bool neutral)
{
    std::vector<RightsList> lists;
    for (const kitcore::OptionMenu& menu : kitcore::optionMenus()) {
        RightsList list{menu.tag, {}};
        for (std::size_t group = 0; group < menu.groups.size(); ++group) {
            const auto& items = menu.groups[group].items;
            for (std::size_t item = 0; item < items.size(); ++item)
                list.items.push_back({QStringLiteral("<%1> ").arg(group + 1) + items[item].caption.in(language).trimmed(),
                                      int(group), int(item)});
        }
        lists.push_back(std::move(list));
    }
    std::sort(lists.begin(), lists.end(), [](const RightsList& a, const RightsList& b) { return a.menu < b.menu; });
    // Indexing by menu number takes the sorted position as the menu, so the tags must run from 0
    // without gaps; at() throws std::out_of_range for a position past the list's end.
    for (const NeutralCaption& caption : listOwnCaptions)
        if (caption.language == language)
            lists[size_t(caption.menu)].items.at(size_t(caption.position)).text = QString::fromUtf8(caption.text);
    // Applied after the list's own texts, so for menu 3 position 4 the neutral "check" wording
    // replaces "cheque  format".
    if (neutral)
        for (const NeutralCaption& caption : neutralCaptions)
            if (caption.language == language)
                lists[size_t(caption.menu)].items.at(size_t(caption.position)).text = QString::fromUtf8(caption.text);
    return lists;
}

} // namespace tamdesk::sysmgr
