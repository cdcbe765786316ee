#pragma once
// kvkresh: the list of supplier territories, shared by every company in the data root.
#include "kit/core/LinkSection.h"

#include <string>

extern "C" {
// The chosen territory code (Kvmusk_code), or "" when the user cancelled.
void ApGetTerritory(tamdesk::kit::TLinkSection link, std::string* result);
}
