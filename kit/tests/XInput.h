#pragma once
// Keys and clicks through the X server, as a person's keyboard and mouse give them (the server's
// XTest extension): the server sends them to the window that has its keyboard or lies under its
// pointer, and the window manager and the toolkit take them as they take a person's. Each call
// returns once the toolkit has received and handled what it sent.
#include <Qt>

class QPoint;

namespace tamdesk::kit::test::x {

// Whether the application runs on an X display whose server offers XTest.
bool available();
// `key` pressed and released with `modifiers` held; false when no key of the keyboard gives it.
bool pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers);
// The character as the keyboard's layout types it, Shift or AltGr held where the layout asks for
// it; a character the layout has on no key is given a free key of its own first.
void typeCharacter(char32_t character);
// `count` clicks of the left button (2: a double click) at `global`, a point of the screen.
void click(const QPoint& global, int count);

} // namespace tamdesk::kit::test::x
