/*
 * Moves the focus on Enter, Down and Up to the next or previous tab stop that a caller's test
 * accepts. walkOnKey starts from the focused widget, takes the way to go from walkDirection, then
 * lets walkFocus follow the window's focus chain until a stop passes both isTabStop and the
 * caller's test.
 */
#include "kit/FocusWalk.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

namespace tamdesk::kit {

namespace {
// A stop must belong to the same window and take Tab focus while enabled and visible; a widget
// that hands its focus to a proxy is passed over.
bool isTabStop(const QWidget* widget, const QWidget* window)
{
    return widget->window() == window && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()
           && widget->isVisible() && !widget->focusProxy();
}
} // namespace

bool isDataEntryControl(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)
           || qobject_cast<const QListView*>(widget) || qobject_cast<const QTextEdit*>(widget)
           || qobject_cast<const QPlainTextEdit*>(widget);
}

std::optional<bool> walkDirection(const QKeyEvent* key, const QWidget* focus)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (qobject_cast<const QPushButton*>(focus))
            return std::nullopt;
        return true;
    case Qt::Key_Down: return true;
    case Qt::Key_Up: return false;
    default: return std::nullopt;
    }
}

void walkFocus(QWidget* from, bool forward, const std::function<bool(const QWidget*)>& isTarget)
{
    const QWidget* window = from->window();
    // The loop ends on coming back round to `from`, so each widget of the chain is tried at most
    // once and the focus stays put when none qualifies.
    for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (isTabStop(w, window) && isTarget(w)) {
            // The Tab and Backtab reasons make the target react as it would to Tab or Shift+Tab,
            // such as a line edit selecting its text.
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool walkOnKey(const QKeyEvent* key, QWidget* window, const std::function<bool(const QWidget*)>& isTarget)
{
    // With nothing focused, the walk starts from the window's own place in the focus chain.
    QWidget* from = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    const auto forward = walkDirection(key, from);
    if (!forward)
        return false;
    walkFocus(from, *forward, isTarget);
    return true;
}

} // namespace tamdesk::kit
