#pragma once
// pomeral: the completion dialog shown at the end of a posting or period-end run.
#include "kit/core/LinkSection.h"

extern "C" {
// Tells the user the run is finished; the result is of no use to the caller.
int Finished_Dialog(tamdesk::kit::TLinkSection link);
}
