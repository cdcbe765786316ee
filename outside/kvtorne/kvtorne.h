#pragma once
// kvtorne: the list of suppliers of the current company.
#include "kit/core/LinkSection.h"

#include <string>

extern "C" {
// The chosen supplier code (Sup_code), or "" when the user cancelled.
void ApGetSupplier(tamdesk::kit::TLinkSection link, std::string* result);
}
