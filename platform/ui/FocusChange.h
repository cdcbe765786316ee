#pragma once
// Whether the focus is on the move: a focus event is being delivered, or a control is reacting to
// the move as it happens. A message box belongs after the move, never inside it: a box shown from
// inside takes the focus itself while the move is half done, so that the field left is left again
// or entered twice. A dialog asked from inside one says so (DialogRequest::duringFocusChange).
namespace tamdesk::ui {

bool focusChanging();

// Marks its lifetime as part of a focus change; scopes nest.
class FocusChange {
public:
    FocusChange();
    ~FocusChange();
    FocusChange(const FocusChange&) = delete;
    FocusChange& operator=(const FocusChange&) = delete;
};

} // namespace tamdesk::ui
