#pragma once
// Tells whether a QuickLink window is open, so that a module started from QuickLink disables its
// own Quick Link button and QuickLink never nests.

namespace tamdesk::kit {

// True when a visible top-level window is titled exactly as the QuickLink window is in either
// language (kit::quickLinkCaption).
bool IsQuickLinkOpen();

} // namespace tamdesk::kit
