#include "Typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>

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
// The field last typed into: it takes the keys when no window has the keyboard (the offscreen
// platform activates no window again after some modal boxes close).
QPointer<QWidget>& lastField()
{
    static QPointer<QWidget> field;
    return field;
}

// Where a key goes: the window that has the keyboard, as at a screen (nullptr), else that field.
std::optional<QWidget*> keyTarget()
{
    if (QGuiApplication::focusWindow() || QApplication::focusWidget() || QApplication::activeWindow())
        return nullptr;
    if (lastField() && lastField()->isVisible())
        return lastField().data();
    ADD_FAILURE() << "no window has the keyboard";
    return std::nullopt;
}
} // namespace

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const auto target = keyTarget();
    if (!target)
        return;
    QTest::keyClick(*target, key, modifiers);
    settle();
}

void typeKeys(const QString& text)
{
    for (const QChar c : text) {
        const auto target = keyTarget();
        if (!target)
            return;
        if (c.unicode() < 128)
            QTest::keyClick(*target, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, *target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        settle();
    }
}

void typeInto(QWidget* field, const QString& text)
{
    showWindow(field);
    lastField() = field;
    field->setFocus(Qt::MouseFocusReason);
    settle();
    if (auto* line = qobject_cast<QLineEdit*>(field); line && QApplication::focusWidget() == line)
        line->selectAll();
    typeKeys(text);
}

} // namespace tamdesk::kit::test
