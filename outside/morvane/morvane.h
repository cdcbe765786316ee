#pragma once
// morvane: the list of the current company's financial statements.
#include "kit/core/LinkSection.h"

#include <string>

extern "C" {
// The chosen statement's name (Rnfo_name), or "" when the user cancelled. Takes the address of the
// caller's context.
void GetRichReport(const tamdesk::kit::TLinkSection* link, std::string* result);
}
