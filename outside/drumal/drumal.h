#pragma once
// drumal: the list of companies of the installation.
#include "kit/core/LinkSection.h"

extern "C" {
// The chosen company number (Comp_Code), or 0 when the user cancelled.
int GetCompany(tamdesk::kit::TLinkSection link);
}
