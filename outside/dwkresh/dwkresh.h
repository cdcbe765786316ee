#pragma once
// dwkresh: the list of client territories, shared by every company in the data root.
#include "kit/core/LinkSection.h"

#include <string>

extern "C" {
// The chosen territory code (Dwmusk_code), or "" when the user cancelled.
void ArGetTerritory(tamdesk::kit::TLinkSection link, std::string* result);
}
