// A refusal told once the move that left its field is over: queued for the field's window, it runs
// only while that window is there to take the focus back.
#include "kit/DateEntry.h"
#include "kit/FieldRefusal.h"
#include "kit/ModuleInstance.h"
#include "kit/TTamborelMaskEdit.h"

#include "GuiApp.h"
#include "Typing.h"

#include "l10n/Language.h"
#include "l10n/LanguageManager.h"
#include "ui/DialogResponder.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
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

// A value refused at a button: the reason is told once, then the field on another page takes the
// focus back with its page shown and its text selected, and what is typed replaces it.
TEST_F(FieldRefusal, ARefusalAtAButtonTellsThenBringsTheFieldBackSelected)
{
    QWidget window;
    auto* pages = new QTabWidget;
    auto* first = new QLineEdit(QStringLiteral("first"));
    auto* refused = new QLineEdit(QStringLiteral("13x"));
    pages->addTab(first, QStringLiteral("One"));
    pages->addTab(refused, QStringLiteral("Two"));
    auto* print = new QPushButton(QStringLiteral("Print"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(pages);
    layout->addWidget(print);
    QObject::connect(print, &QPushButton::clicked, [refused] { refuseAtButton(refused, QStringLiteral("Invalid amount.")); });
    kit::test::showWindow(print);
    ui::ScriptedResponder responder;
    print->setFocus();
    print->click();
    kit::test::settle();
    ASSERT_EQ(responder.requests().size(), 1u);
    EXPECT_EQ(responder.requests().front().text.toStdString(), "Invalid amount.");
    EXPECT_EQ(pages->currentIndex(), 1);
    ASSERT_EQ(QApplication::focusWidget(), refused);
    EXPECT_EQ(refused->selectedText().toStdString(), "13x");
    kit::test::typeKeys(QStringLiteral("13"));
    EXPECT_EQ(refused->text().toStdString(), "13");
}

// A date edit no data field stands behind refuses, as it is left, what the data fields' date rule
// refuses, with its message in the user's language: the focus back with the text selected, told
// once, and what is typed next replaces it. A blank date is taken or refused as the edit says.
TEST_F(FieldRefusal, ADateEditRefusesWhatIsNoDateAsItIsLeft)
{
    struct Case {
        int language;
        const char* typed;
        BlankDate blank;
        const char* told; // nullptr: taken
    };
    const Case cases[] = {
        {l10n::English, "31022026", BlankDate::Taken, "'31/02/2026' is not a valid date."},
        {l10n::French, "31022026", BlankDate::Taken, "« 31/02/2026 » n'est pas une date valide."},
        {l10n::English, "29022028", BlankDate::Taken, nullptr}, // a leap year's
        {l10n::English, "", BlankDate::Taken, nullptr},
        {l10n::English, "", BlankDate::Refused, "Please enter a date."},
        {l10n::French, "", BlankDate::Refused, "Entrez une date SVP."},
    };
    for (const Case& c : cases) {
        l10n::LanguageManager::instance().setCurrent(c.language);
        QWidget window;
        auto* date = new TTamborelMaskEdit;
        date->setEditMask(QStringLiteral("!99/99/9999;1; "));
        auto* next = new QLineEdit;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(date);
        layout->addWidget(next);
        refuseNoDateOnLeave(date, c.blank);
        kit::test::showWindow(date);
        ui::ScriptedResponder responder;
        kit::test::typeInto(date, QString::fromUtf8(c.typed));
        if (!*c.typed)
            kit::test::pressKey(Qt::Key_Delete);
        kit::test::pressKey(Qt::Key_Tab);
        kit::test::settle();
        const std::string where = std::string(c.typed) + " in " + std::to_string(c.language);
        if (!c.told) {
            EXPECT_TRUE(responder.requests().empty()) << where;
            EXPECT_EQ(QApplication::focusWidget(), next) << where;
            continue;
        }
        ASSERT_EQ(responder.requests().size(), 1u) << where;
        EXPECT_EQ(responder.requests().front().text.toStdString(), c.told) << where;
        ASSERT_EQ(QApplication::focusWidget(), date) << where;
        EXPECT_EQ(date->selectedText(), date->text()) << where;
        kit::test::typeKeys(QStringLiteral("01032026"));
        kit::test::pressKey(Qt::Key_Tab);
        kit::test::settle();
        EXPECT_EQ(date->text().toStdString(), "01/03/2026") << where;
        EXPECT_EQ(QApplication::focusWidget(), next) << where;
        EXPECT_EQ(responder.requests().size(), 1u) << where;
    }
    l10n::LanguageManager::instance().setCurrent(l10n::English);
}

} // namespace
