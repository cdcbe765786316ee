#pragma once
// A value refused as the focus leaves its field: the focus goes back to the field once the move
// that took it away is over, and only then is the reason told, once. Until the focus is back, no
// other field is entered or left (as though the focus had never left the refused one), so that a
// field the focus merely passed through cannot raise a second message that chases the first, and
// no message box is shown from inside a focus change.
//
// A value a save refused is told by the save, which puts the focus on its field: leaving that field
// without changing it tells nothing more, so that the user is free to go and look elsewhere.
#include <functional>

class QString;
class QWidget;

namespace tamdesk::kit {

// `tell` says why (a message box, or an error rethrown to the module's handler); it runs guarded,
// and only while the field's window is shown: a window closed or deleted before the move is over
// takes its refusal with it, and the next refusal is told as usual.
// A second refusal while one is under way is dropped: its field is checked again when it is left.
// So is a refusal of the field a save has just refused for the text it still holds.
void refuseOnLeave(QWidget* field, std::function<void()> tell);
// The same, telling `reason` in a message box.
void refuseOnLeave(QWidget* field, const QString& reason);

// A value refused at a button (Print, OK, Start): the page of `field` is shown and the reason told
// at once; once the message has gone the focus goes back to `field` with its whole text selected,
// while its window is shown.
void refuseAtButton(QWidget* field, const QString& reason);

// Whether the focus is on its way back to a refused field other than `field`.
bool focusReturningPast(const QWidget* field);

// Shows the page of every tab control that holds `field`, then puts the focus on it with its whole
// text selected.
void focusOnItsPage(QWidget* field);

// The save refused what `field` holds and has told why. The mark goes stale as soon as the field
// shows another text (compared at each leave) and when the refused record is given up
// (forgetSaveRefusal).
void saveRefusalTold(QWidget* field);
void forgetSaveRefusal();

} // namespace tamdesk::kit
