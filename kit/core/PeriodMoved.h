#pragma once
// The refusal of a run that closes a ledger's period (an end of month) when another workstation
// moved that period since the run's window showed it: the run then changes nothing.
#include "l10n/Text.h"

namespace tamdesk::kitcore {

l10n::Text periodMovedMessage();

} // namespace tamdesk::kitcore
