#pragma once
// dwnalve: the list of salesreps of the current company.
#include "kit/core/LinkSection.h"

#include <string>

extern "C" {
// The chosen salesrep code (Slsm_code), or "" when the user cancelled.
void ArGetSalesMan(tamdesk::kit::TLinkSection link, std::string* result);
}
