// The typing helpers give a window what a person's keyboard and mouse give it: a click focuses the
// field clicked for a click's reason, accented and shifted characters arrive as typed, a double
// click is a double click. On an X display (the X run) they travel through the X server: the
// application reads them from its connection as it reads a person's.
#include "GuiApp.h"
#include "Typing.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <xcb/xinput.h>
#include <xcb/xproto.h>

#include <vector>

namespace {

// Presses the application read from the X server: of a key, or of a button as XInput 2 (the
// toolkit's way of reading the pointer) reports it.
struct XInputCount : QAbstractNativeEventFilter {
    int events = 0;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type == "xcb_generic_event_t") {
            const auto kind = static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f;
            events += kind == XCB_KEY_PRESS
                      || (kind == XCB_GE_GENERIC
                          && static_cast<const xcb_ge_generic_event_t*>(message)->event_type == XCB_INPUT_BUTTON_PRESS);
        }
        return false;
    }
};

// What a field was given: the reasons of its focus events and the kinds of its mouse events.
struct Received : QObject {
    std::vector<Qt::FocusReason> focusReasons;
    std::vector<QEvent::Type> mouse;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            focusReasons.push_back(static_cast<QFocusEvent*>(event)->reason());
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            mouse.push_back(event->type());
        return false;
    }
};

struct TypingWindow : ::testing::Test {
    QApplication& app = tamdesk::kit::test::guiApp();
    XInputCount fromX;
    Received received;
    QWidget window;
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);

    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.setGeometry(100, 100, 300, 120);
        second->installEventFilter(&received);
        app.installNativeEventFilter(&fromX);
        tamdesk::kit::test::showWindow(first);
        first->setFocus(Qt::OtherFocusReason);
        tamdesk::kit::test::settle();
        fromX.events = 0;
    }
    void TearDown() override { app.removeNativeEventFilter(&fromX); }

    static bool onX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
};

} // namespace

TEST_F(TypingWindow, AClickFocusesTheFieldForAClicksReason)
{
    tamdesk::kit::test::click(second, QPoint(4, second->height() / 2));

    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_EQ(received.focusReasons, std::vector{Qt::MouseFocusReason});
    EXPECT_EQ(received.mouse, std::vector{QEvent::MouseButtonPress});
    if (onX()) {
        EXPECT_GT(fromX.events, 0) << "the click did not come through the X server";
    }
}

TEST_F(TypingWindow, AccentedAndShiftedCharactersArriveAsTyped)
{
    // é and the grave letters of a French keyboard, É with Shift, + with Shift, { with AltGr on the
    // Canadian layout; ô from a dead key there, given a key of its own.
    const QString typed = QStringLiteral("éèàçÉ+./{ôx");
    tamdesk::kit::test::typeInto(second, typed);

    EXPECT_EQ(second->text(), typed);
    if (onX()) {
        EXPECT_GE(fromX.events, typed.size()) << "the keys did not come through the X server";
    }
}

TEST_F(TypingWindow, ADoubleClickArrivesAsADoubleClick)
{
    tamdesk::kit::test::doubleClick(second, QPoint(4, second->height() / 2));

    EXPECT_EQ(received.mouse, (std::vector{QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}));
    if (onX()) {
        EXPECT_GT(fromX.events, 0) << "the double click did not come through the X server";
    }
}

TEST_F(TypingWindow, TwoClicksInARowAreTwoClicks)
{
    tamdesk::kit::test::click(second, QPoint(4, second->height() / 2));
    tamdesk::kit::test::click(second, QPoint(4, second->height() / 2));

    EXPECT_EQ(received.mouse, (std::vector{QEvent::MouseButtonPress, QEvent::MouseButtonPress}));
}
