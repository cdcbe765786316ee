#pragma once
// The banner's sizes: 120 x 60 or 468 x 60, with a 120 x 60 sidebar at the right end when asked;
// a requested width snaps to the nearest of the four shapes.
#include <QSize>

namespace tamdesk::launcher::desktop {

enum class AdSize { ad120x60, ad468x60 };

struct BannerShape {
    AdSize size;
    bool sidebar;
};

QSize bannerSize(BannerShape shape);
BannerShape snapBanner(int requestedWidth);
// The size code the banner library takes: 1 for 468 x 60, 20 for 120 x 60.
int bannerSizeCode(AdSize size);

} // namespace tamdesk::launcher::desktop
