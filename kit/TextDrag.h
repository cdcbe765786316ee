#pragma once
// The drag source of display forms: rows dragged out of a window as plain text lines, which
// another application takes where they are dropped.
#include <QString>

class QWidget;

namespace tamdesk::kit {

// Drags `text` from `source` as plain text (copied, never moved); returns when it was dropped
// or abandoned.
void dragText(QWidget* source, const QString& text);

} // namespace tamdesk::kit
