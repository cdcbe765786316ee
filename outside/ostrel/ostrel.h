#pragma once
// ostrel: the list of financial reports of the data root.
#include "kit/core/LinkSection.h"

extern "C" {
// The chosen report's number (Rnfofrm_report); when the user closes without choosing, the number
// the caller put in Link_parameter (0 when it is none).
int GlGetFinStmt(tamdesk::kit::TLinkSection link);
}
