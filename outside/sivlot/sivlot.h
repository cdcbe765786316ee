#pragma once
// sivlot: the list of users of the installation.
#include "kit/core/LinkSection.h"

#include <string>

extern "C" {
// The chosen user code (User_code), or "" when the user cancelled.
void Get_User(tamdesk::kit::TLinkSection link, std::string* result);
}
