#pragma once
// ytxolm: the list of products of the current company.
#include "kit/core/LinkSection.h"

#include <string>

extern "C" {
// The chosen product: its line code padded with blanks to three characters, followed by its item
// code; "" when the user cancelled.
void GetLineCd(tamdesk::kit::TLinkSection link, std::string* result);
}
