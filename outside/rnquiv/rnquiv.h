#pragma once
// rnquiv: the list of accounts of the current company's chart.
#include "kit/core/LinkSection.h"

extern "C" {
// The chosen account number (Glm_account), or 0 when the user cancelled.
int GlGetAccount(tamdesk::kit::TLinkSection link);
}
