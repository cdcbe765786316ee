/*
 * Walks the top-level windows looking for a visible one whose title equals the QuickLink caption
 * in English or French.
 */
#include "kit/QuickLinkDetection.h"

#include "kit/ButtonCaptions.h"
#include "kit/WindowList.h"

#include "l10n/Language.h"

namespace tamdesk::kit {

bool IsQuickLinkOpen()
{
    const TWindowList windows;
    for (int i = 0; i < windows.Count(); ++i) {
        const TWindowObject window = windows.GetWindow(i);
        // Both languages are tested, so the answer does not depend on the language in force.
        if (window.Visible && (window.Caption == quickLinkCaption.in(l10n::English) || window.Caption == quickLinkCaption.in(l10n::French)))
            return true;
    }
    return false;
}

} // namespace tamdesk::kit
