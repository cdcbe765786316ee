#pragma once
// Typing as a person types: into the window shown on the screen and active, key by key, with the
// event loop run between two keys (paints, timers and focus moves included), so that whatever a
// paint or a focus change does while a value is half typed happens in the test as it does at a
// screen. Keys go where the focus is, as a keyboard's do.
//
// On an X display (the xcb platform, with the server's XTest extension) keys and clicks go through
// the X server as a person's do, to the window that has its keyboard or lies under its pointer, and
// the window manager sees them; on the offscreen platform they are the toolkit's own test events,
// given to the focused control or the clicked widget.
#include <QString>
#include <Qt>

class QPoint;
class QWidget;

namespace tamdesk::kit::test {

// Shows the window of `widget` when it is hidden, makes it the active window and runs the loop.
void showWindow(QWidget* widget);
// Runs the event loop until nothing is left to do, for a short while at most: a loop that never
// settles (a message that keeps coming back) ends the wait, not the test.
void settle();
// One key to the focused control, then the loop runs.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The characters of `text` to the focused control, one key each (accented letters included).
void typeKeys(const QString& text);
// Gives `field` the focus as a click does (on an X display, a click into it), selects what it holds
// and types `text` into it.
void typeInto(QWidget* field, const QString& text);
// A click of the left button at `position` in `widget`, then the loop runs. It is never taken for
// the second of a double click.
void click(QWidget* widget, QPoint position);
// A double click of the left button at `position` in `widget`, then the loop runs.
void doubleClick(QWidget* widget, QPoint position);

} // namespace tamdesk::kit::test
