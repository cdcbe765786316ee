#include "Typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace tamdesk::kit::test {

void showWindow(QWidget* widget)
{
    QWidget* window = widget->window();
    if (!window->isVisible()) {
        window->show();
        (void)QTest::qWaitForWindowExposed(window);
    }
    // A modal box of its own above it keeps the keyboard.
    QWidget* modal = QApplication::activeModalWidget();
    if (QApplication::activeWindow() != window && (!modal || modal == window)) {
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
    }
    settle();
}

void settle()
{
    QApplication::processEvents(QEventLoop::AllEvents, 100);
}

namespace {
// A key needs a window that has the keyboard, as at a screen.
bool keyboardTaken()
{
    const bool taken = QGuiApplication::focusWindow() || QApplication::focusWidget() || QApplication::activeWindow();
    if (!taken)
        ADD_FAILURE() << "no window has the keyboard";
    return taken;
}
} // namespace

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!keyboardTaken())
        return;
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
    settle();
}

void typeKeys(const QString& text)
{
    for (const QChar c : text) {
        if (!keyboardTaken())
            return;
        if (c.unicode() < 128)
            QTest::keyClick(static_cast<QWidget*>(nullptr), c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, static_cast<QWidget*>(nullptr), Qt::Key_unknown, QString(c), Qt::NoModifier);
        settle();
    }
}

void typeInto(QWidget* field, const QString& text)
{
    showWindow(field);
    field->setFocus(Qt::MouseFocusReason);
    settle();
    if (auto* line = qobject_cast<QLineEdit*>(field); line && QApplication::focusWidget() == line)
        line->selectAll();
    typeKeys(text);
}

} // namespace tamdesk::kit::test
