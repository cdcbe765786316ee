#include "kit/QuickLinkDetection.h"

#include "kit/WindowList.h"

namespace tamdesk::kit {

bool IsQuickLinkOpen()
{
    const TWindowList windows;
    for (int i = 0; i < windows.Count(); ++i) {
        const TWindowObject window = windows.GetWindow(i);
        if (window.Visible && (window.Caption == "Quick Link" || window.Caption == "Lien Rapide"))
            return true;
    }
    return false;
}

} // namespace tamdesk::kit
