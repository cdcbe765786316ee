#pragma once
// A text the program puts into a line edit while the user may be in it (a value worked out as a
// field is left, a row read again under an open cell). An edit the user is in with its whole text
// selected, as entering it by the keyboard leaves it, gets the new text selected whole, so that
// what the user types next replaces it as it would have replaced the old one; an unchanged text
// keeps its selection and cursor.
#include <QString>

class QLineEdit;

namespace tamdesk::kit {

void showText(QLineEdit& edit, const QString& text);

} // namespace tamdesk::kit
