#pragma once
// A value refused as the focus leaves its field: the focus goes back to the field once the move
// that took it away is over, and only then is the reason told, once. Until the focus is back, no
// other field is entered or left (as though the focus had never left the refused one), so that a
// field the focus merely passed through cannot raise a second message that chases the first, and
// no message box is shown from inside a focus change.
#include <functional>

class QWidget;

namespace tamdesk::kit {

// `tell` says why (a message box, or an error rethrown to the module's handler); it runs guarded.
// A second refusal while one is under way is dropped: its field is checked again when it is left.
void refuseOnLeave(QWidget* field, std::function<void()> tell);

// Whether the focus is on its way back to a refused field other than `field`.
bool focusReturningPast(const QWidget* field);

} // namespace tamdesk::kit
