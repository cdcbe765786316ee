#include "Typing.h"

#include "FieldLook.h"
#include "XInput.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>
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
// The X server sends keys to the window that has its keyboard and to no other.
std::optional<QWidget*> keyTarget()
{
    if (QGuiApplication::focusWindow()
        || (!x::available() && (QApplication::focusWidget() || QApplication::activeWindow())))
        return nullptr;
    if (!x::available() && lastField() && lastField()->isVisible())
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
    if (!x::available())
        QTest::keyClick(*target, key, modifiers);
    else if (!x::pressKey(key, modifiers))
        ADD_FAILURE() << "no key of the X keyboard gives " << QKeySequence(key).toString().toStdString();
    settle();
}

void typeKeys(const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        const auto target = keyTarget();
        if (!target)
            return;
        if (x::available())
            x::typeCharacter(c);
        else if (c < 128)
            QTest::keyClick(*target, char(c));
        else
            QTest::sendKeyEvent(QTest::Click, *target, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
        settle();
    }
}

void typeInto(QWidget* field, const QString& text)
{
    showWindow(field);
    lastField() = field;
    // On a display, a click near the start of its text, as a person's.
    if (auto* target = qobject_cast<QLineEdit*>(clickTarget(field)); target && x::available())
        click(target, QPoint(4, target->height() / 2));
    else
        field->setFocus(Qt::MouseFocusReason);
    settle();
    if (auto* line = qobject_cast<QLineEdit*>(field); line && QApplication::focusWidget() == line)
        line->selectAll();
    typeKeys(text);
}

void click(QWidget* widget, QPoint position)
{
    if (x::available())
        x::click(widget->mapToGlobal(position), 1);
    else
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, position);
    settle();
}

void doubleClick(QWidget* widget, QPoint position)
{
    if (x::available()) {
        x::click(widget->mapToGlobal(position), 2);
    } else {
        // Through the window, as the platform gives it: press, release, press and release, which
        // the toolkit makes a double click.
        QWindow* window = widget->window()->windowHandle();
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(widget->mapToGlobal(position)));
    }
    settle();
}

} // namespace tamdesk::kit::test
