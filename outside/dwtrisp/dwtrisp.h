#pragma once
// dwtrisp: the list of client payment terms, shared by every company in the data root.
#include "kit/core/LinkSection.h"

extern "C" {
// The chosen terms code (Dwpelts_code), or 0 when the user cancelled.
int ArGet_Terms(tamdesk::kit::TLinkSection link);
}
