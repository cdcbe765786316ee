#pragma once
// Fills a module's status bar from its context. The panels of a status bar are the labels it holds
// directly, in the order they were added.
#include "kit/core/LinkSection.h"

class QStatusBar;

namespace tamdesk::kit {

// On a bar of exactly three panels, appends company number "-" company name to the first, the user
// name to the second and the file version to the third, after the texts they already hold. A bar
// with any other number of panels is left as it is.
void InitStatusBar(QStatusBar* statusBar, const TLinkSection& link);

} // namespace tamdesk::kit
