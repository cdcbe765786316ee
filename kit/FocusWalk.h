#pragma once
// The focus walk of the keyboard templates: Enter and Down move to the next data-entry control in
// tab order, Up to the previous one, passing over buttons, labels and panels. Enter on a focused
// push button is the button's own: it presses it.
#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

namespace tamdesk::kit {

// Edits, masked edits, combo and list boxes, memos: the controls the user types into.
bool isDataEntryControl(const QWidget* widget);

// The way the walk goes for a key pressed with the focus on `focus`: forward (true) for Enter and
// Down, back for Up; none for other keys and for Enter on a push button.
std::optional<bool> walkDirection(const QKeyEvent* key, const QWidget* focus);

// Moves the focus from `from` along the tab stops of its window until a control accepted by
// `isTarget`; each tab stop is visited at most once, and when none is accepted the focus stays.
void walkFocus(QWidget* from, bool forward, const std::function<bool(const QWidget*)>& isTarget);

// The walk of `key` from the focused control, or from `window` when none has the focus: true when
// the key is one of the walk's (the focus then moved, or stayed for want of a target).
bool walkOnKey(const QKeyEvent* key, QWidget* window, const std::function<bool(const QWidget*)>& isTarget);

} // namespace tamdesk::kit
