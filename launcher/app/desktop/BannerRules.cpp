/*
 * Maps a banner shape to its pixel size and library code, and snaps a requested width to a shape.
 */
#include "BannerRules.h"

namespace tamdesk::launcher::desktop {

QSize bannerSize(BannerShape shape)
{
    const int width = shape.size == AdSize::ad120x60 ? 120 : 468;
    return {width + (shape.sidebar ? 120 : 0), 60};
}

BannerShape snapBanner(int requestedWidth)
{
    if (requestedWidth < 180)
        return {AdSize::ad120x60, false};
    // For example 300 gives 120 x 60 with the sidebar, 240 wide.
    if (requestedWidth < 324)
        return {AdSize::ad120x60, true};
    if (requestedWidth < 528)
        return {AdSize::ad468x60, false};
    return {AdSize::ad468x60, true};
}

int bannerSizeCode(AdSize size)
{
    return size == AdSize::ad468x60 ? 1 : 20;
}

} // namespace tamdesk::launcher::desktop
