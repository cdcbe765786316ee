#pragma once
// What an entry control of any kind (an edit, a spin box, an editable combo, a memo) shows and has
// selected, and where a click into it lands, for the tests that type over fields.
#include <QString>

class QWidget;

namespace tamdesk::kit::test {

QString shownText(QWidget* field);
QString selectedText(QWidget* field);
// The widget a click lands on: the text part of a spin box or combo, the page of a memo.
QWidget* clickTarget(QWidget* field);

} // namespace tamdesk::kit::test
