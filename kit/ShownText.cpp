#include "kit/ShownText.h"

#include <QLineEdit>

namespace tamdesk::kit {

void showText(QLineEdit& edit, const QString& text)
{
    if (text == edit.text())
        return;
    // The edit the focus is in within its window, also while another window (a message) is active.
    const bool inEdit = edit.window()->focusWidget() == &edit;
    const bool wholeSelected = edit.text().isEmpty() || edit.selectedText() == edit.text();
    edit.setText(text);
    if (inEdit && wholeSelected)
        edit.selectAll();
}

} // namespace tamdesk::kit
