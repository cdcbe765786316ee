#pragma once
// dwsaple: the list of clients of the current company.
#include "kit/core/LinkSection.h"

#include <string>

extern "C" {
// The chosen client code (Cli_code), or "" when the user cancelled.
void ArGetClient(tamdesk::kit::TLinkSection link, std::string* result);
}
