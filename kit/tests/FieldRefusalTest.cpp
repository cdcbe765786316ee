// A refusal told once the move that left its field is over: queued for the field's window, it runs
// only while that window is there to take the focus back.
#include "kit/FieldRefusal.h"
#include "kit/ModuleInstance.h"

#include "GuiApp.h"
#include "Typing.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

using namespace tamdesk;
using namespace tamdesk::kit;

namespace {

struct RefusalWindow : QDialog {
    QLineEdit* field = new QLineEdit(QStringLiteral("taken"), this);
    QLineEdit* other = new QLineEdit(this);
    RefusalWindow()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(field);
        layout->addWidget(other);
    }
};

struct FieldRefusal : ::testing::Test {
    QApplication& app = kit::test::guiApp();
    ModuleInstance module{TLinkSection{}};
};

// The window goes (its close box, Escape, deleted) after the refusal was queued and before the queue
// runs: nothing is told and the queued call does not touch the window; a refusal in another window
// afterwards is told and takes the focus back.
TEST_F(FieldRefusal, AQueuedRefusalGoesWithItsWindowAndTheNextIsStillTold)
{
    const std::pair<const char*, std::function<void(RefusalWindow*&)>> goings[] = {
        {"close box, then deleted",
         [](RefusalWindow*& window) {
             window->close();
             delete window;
             window = nullptr;
         }},
        {"Escape", [](RefusalWindow*&) { kit::test::pressKey(Qt::Key_Escape); }},
        {"deleted",
         [](RefusalWindow*& window) {
             delete window;
             window = nullptr;
         }},
    };
    for (const auto& [how, go] : goings) {
        auto* window = new RefusalWindow;
        kit::test::showWindow(window->field);
        window->field->setFocus();
        kit::test::settle();
        bool told = false;
        refuseOnLeave(window->field, [&told] { told = true; });
        go(window);
        kit::test::settle();
        EXPECT_FALSE(told) << how;
        delete window;

        RefusalWindow next;
        kit::test::showWindow(next.other);
        next.other->setFocus();
        kit::test::settle();
        bool nextTold = false;
        refuseOnLeave(next.field, [&nextTold] { nextTold = true; });
        kit::test::settle();
        EXPECT_TRUE(nextTold) << how;
        EXPECT_EQ(QApplication::focusWidget(), next.field) << how;
    }
}

} // namespace
