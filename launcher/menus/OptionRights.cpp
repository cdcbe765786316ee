/*
 * Decides whether a user's rights let a menu option or a Tools entry start. Each code is looked up
 * in the menu layout to find its place. That place's tag, group and item are narrowed to bytes and
 * checked with HasRight.
 */
#include "OptionRights.h"

#include "MenuLayout.h"

#include "kit/UserSecurityManager.h"

namespace tamdesk::launcher {

namespace {
bool hasRightOf(const kit::TUserSecurityManager& rights, const OptionPlace& place)
{
    return rights.HasRight(std::uint8_t(place.tag), std::uint8_t(place.group), std::uint8_t(place.item));
}
} // namespace

bool mayStartOption(const kit::TUserSecurityManager& rights, std::string_view code)
{
    if (const auto place = findOption(code))
        return hasRightOf(rights, *place);
    // A code that the layout does not know is refused, except "svcreate".
    return code == "svcreate";
}

bool mayStartToolsEntry(const kit::TUserSecurityManager& rights, std::string_view program,
                        std::string_view securityCode)
{
    // A program that is known but not granted refuses the entry. An unknown program passes this
    // step.
    if (const auto place = findOption(program); place && !hasRightOf(rights, *place))
        return false;
    // The Tools menu copies the enabled state of options outside the tracker menu only.
    if (const auto place = findOption(securityCode); place && place->menuPosition != Tracker)
        return hasRightOf(rights, *place);
    // Reached when no check refused, including when neither code is in the layout.
    return true;
}

} // namespace tamdesk::launcher
