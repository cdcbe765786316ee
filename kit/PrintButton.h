#pragma once
// What a module's Print button asks the report engine for: the printer set-up dialog when the user
// ticked it, otherwise the context's printer (Link_printer, a position in the printer list; a text
// that is not one leaves the default printer).
#include "kit/core/LinkSection.h"
#include "preview/Printing.h"

namespace tamdesk::kit {

report::PrintRequest printButtonRequest(const TLinkSection& link, bool showSetUp);

} // namespace tamdesk::kit
