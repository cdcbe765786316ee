#pragma once
// The entry's messages are told once the event that raised them is over: never from a focus change
// or while a cell is being stored.
#include "l10n/Text.h"

class QObject;

namespace tamdesk::inv {

// Shows `message` with an OK button once control is back in the event loop, while `context` lives.
void tellLater(QObject* context, l10n::Text message);

} // namespace tamdesk::inv
