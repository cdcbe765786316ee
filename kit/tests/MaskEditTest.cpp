/*
 * Drives TTamborelMaskEdit through real keyboard, focus and context-menu events on a shown form,
 * and checks focus colouring, masked typing, selection on entry by Tab, Escape undo, read-only
 * refusal, the checks made on leaving, and localized paste. The MaskEditForm fixture builds a
 * fresh form with two edits for every test. It waits until the window is active and focuses the
 * first edit, so each test body starts with `edit` focused. leaveEdit moves the focus to `next`,
 * which runs the exit handling of `edit`. Focus-in and focus-out handling arrives through the
 * event loop, so processEvents follows each focus change before any check.
 */
#include "kit/TTamborelMaskEdit.h"

#include "GuiApp.h"

#include "l10n/LanguageManager.h"
#include "ui/DialogResponder.h"
#include "ui/WindowShownHook.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace tamdesk;
using namespace tamdesk::kit;

namespace {

// A shown, active form with a masked edit and a second edit to move the focus to.
struct MaskEditForm : ::testing::Test {
    // Taken first so that an application object exists before SetUp creates any widget.
    QApplication& app = kit::test::guiApp();
    // Owns the form; both edits are its children, so resetting it in TearDown deletes them too and
    // no top-level window carries over to the next test.
    std::unique_ptr<QWidget> form;
    // Non-owning pointers into the form, valid only between SetUp and TearDown.
    TTamborelMaskEdit* edit = nullptr;
    TTamborelMaskEdit* next = nullptr;

    void SetUp() override
    {
        form = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(form.get());
        edit = new TTamborelMaskEdit(form.get());
        edit->setObjectName("Edit1");
        next = new TTamborelMaskEdit(form.get());
        next->setObjectName("Edit2");
        layout->addWidget(edit);
        layout->addWidget(next);
        form->show();
        form->activateWindow();
        // Focus and palette changes are only seen in an active window, so SetUp stops here rather
        // than letting later colour and focus checks fail for an unrelated reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        edit->setFocus();
        // Delivers the focus-in event, so `edit` already shows its focus colour when the test body
        // begins.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        form.reset();
    }

    // The Base role is the background of the text field, which is where the focus colouring is
    // observed.
    static QColor base(QWidget* w) { return w->palette().color(QPalette::Base); }
    void leaveEdit()
    {
        next->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // A second pass lets events queued while the first pass ran be handled as well, so the
        // exit handling of `edit` has finished before the caller checks focus, text or colour.
        QApplication::processEvents();
    }
};

} // namespace

// The enter and exit colour properties are stored and read back, but painting ignores them: the
// focused edit shows a fixed colour, and the edit that was left returns to the application
// palette's Base colour.
TEST_F(MaskEditForm, FocusColoursIgnoreThePublishedColours)
{
    edit->setOnEnterColor(Qt::red);
    next->setOnExitColor(Qt::green);
    EXPECT_EQ(edit->OnEnterColor(), QColor(Qt::red)); // kept as a property
    // Setting the property on one edit leaves the other at the class default, so the values belong
    // to each instance.
    EXPECT_EQ(next->OnEnterColor(), TTamborelCustomMaskEdit::enterColorDefault());

    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(base(edit), QColor(0xB8, 0xD0, 0xD0));
    leaveEdit();
    EXPECT_EQ(base(edit), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(base(next), QColor(0xB8, 0xD0, 0xD0));
}

TEST_F(MaskEditForm, TypingFollowsTheDateMask)
{
    // As the traces below show, text() keeps the slashes and shows an empty position as a space,
    // so the text is always ten characters long.
    edit->setEditMask("!99/99/9999;1; ");
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, "05x01"); // the letter is refused; the cursor skips the separators
    EXPECT_EQ(edit->text(), "05/01/    ");
    QTest::keyClicks(edit, "2004");
    EXPECT_EQ(edit->text(), "05/01/2004");
    // Two backspaces from the end blank the last two digit positions and leave the slashes in
    // place.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "05/01/20  ");
    // Typing overwrites rather than inserts: after stepping over the slash, the '1' lands on
    // position 3 and replaces the '0' there, so nothing shifts right.
    edit->setCursorPosition(2);
    QTest::keyClicks(edit, "/1"); // typing the separator steps over it
    EXPECT_EQ(edit->text(), "05/11/20  ");
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), "  /  /    ");
    // value() differs from text(): when every digit position is blank it is an empty string,
    // without the slashes and spaces.
    EXPECT_EQ(edit->value(), "");
}

// A text the program shows in the edit just entered by Tab (a value worked out as the edit before
// it is left) is selected whole, as the text it took the place of was: what is typed replaces it.
// An edit the user clicked into keeps the cursor where the click put it.
TEST_F(MaskEditForm, ATextShownInAnEditEnteredByTabIsReplacedByWhatIsTyped)
{
    const struct {
        const char* mask;
        const char* before; // in the edit when it is entered
        const char* shown;  // by the program as the focus arrives
        const char* typed;
        const char* result;
    } cases[] = {
        {"", "", "0.00", "5", "5"},
        {"", "0.00", "0.00", "113", "113"},
        {"", "7", "0.00", "5", "5"},
        {"!99/99/9999;1; ", "", "14/12/2026", "15122026", "15/12/2026"},
    };
    // Each case sets up `next` again and makes a connection: when `edit` emits exited during the
    // Tab, `next` is given the shown text. The check is that all of it is selected, so the typed
    // keys replace it; in the second case the text shown is the same as the one already there.
    for (const auto& c : cases) {
        next->setEditMask(c.mask);
        next->setText(c.before);
        const QString shown = c.shown;
        // Captures `shown` by reference; the disconnect at the end of the iteration runs before
        // `shown` goes out of scope.
        const auto showing = QObject::connect(edit, &TTamborelMaskEdit::exited, next, [&] { next->setText(shown); });
        edit->setFocus();
        QApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_TRUE(next->hasFocus());
        // Streaming c.typed labels a failure with its case, since the cases have no name field.
        EXPECT_EQ(next->selectedText(), shown) << c.typed;
        QTest::keyClicks(next, c.typed);
        EXPECT_EQ(next->text(), c.result) << c.typed;
        // Without this, later iterations would also run this case's lambda, whose captured `shown`
        // no longer exists by then.
        QObject::disconnect(showing);
    }
    // Clicked into, then shown a new text: the user placed the cursor, nothing is selected for them.
    next->setEditMask("");
    next->setText("12");
    // MouseFocusReason marks the entry as a click; setCursorPosition then places the cursor as the
    // click would have.
    next->setFocus(Qt::MouseFocusReason);
    next->setCursorPosition(1);
    next->setText("34");
    EXPECT_FALSE(next->hasSelectedText());
}

TEST_F(MaskEditForm, EscapeRestoresTheTextBeforeTheChange)
{
    // Filling the three digit positions before typing gives the text that Escape must bring back.
    edit->setEditMask("000;1;_");
    edit->setText("123");
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, "9");
    EXPECT_EQ(edit->text(), "923");
    // Escape brings back the text from before the typing and also clears the modified flag.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "123");
    EXPECT_FALSE(edit->isModified());
}

TEST_F(MaskEditForm, ReadOnlyEditRefusesTyping)
{
    edit->setEditMask("000;1;_");
    // Read-only is set after the mask, so the blank positions still show the mask's underscores
    // and no typed digit gets in.
    edit->setReadOnly(true);
    QTest::keyClicks(edit, "12");
    EXPECT_EQ(edit->text(), "___");
}

TEST_F(MaskEditForm, LeavingAHalfFilledMaskKeepsTheFocusUnlessOnValidateAccepts)
{
    struct Case {
        const char* name;
        std::function<void(QString&, bool&)> handler; // empty: none assigned
        bool leaves;
        const char* textAfter;
    };
    const Case cases[] = {
        {"no handler", {}, false, "1__"},
        {"handler accepts", [](QString&, bool& ok) { ok = true; }, true, "1__"},
        {"handler completes the text", [](QString& t, bool& ok) { t = "100"; ok = true; }, true, "100"},
        {"handler rejects a full text", [](QString&, bool& ok) { ok = false; }, false, "123"},
    };
    for (const auto& c : cases) {
        edit->setFocus();
        QApplication::processEvents();
        edit->setEditMask("000;1;_");
        edit->setText(QString());
        edit->setCursorPosition(0);
        // Only the rejecting case types all three digits, which shows that even a full text is
        // refused when the handler says no; the other cases leave two positions blank.
        QTest::keyClicks(edit, c.handler && QString(c.name).contains("rejects") ? "123" : "1");
        int calls = 0;
        // The handler is wrapped to count its calls and to check that the edit passes itself as
        // sender; nullptr leaves the edit with no handler.
        edit->OnValidate = c.handler ? TTamborelCustomMaskEdit::TValidateEvent(
                                           [&](QObject* sender, QString& t, bool& ok) {
                                               ++calls;
                                               EXPECT_EQ(sender, edit);
                                               c.handler(t, ok);
                                           })
                                     : nullptr;
        // Answers with Ok the single error box expected when the edit refuses to be left, so the
        // test does not block on it.
        ui::ScriptedResponder responder;
        responder.thenButton(l10n::MsgButton::Ok);
        leaveEdit();
        EXPECT_EQ(edit->hasFocus(), !c.leaves) << c.name;
        EXPECT_EQ(edit->text(), c.textAfter) << c.name;
        EXPECT_EQ(calls, c.handler ? 1 : 0) << c.name;
        EXPECT_EQ(responder.requests().size(), c.leaves ? 0u : 1u) << c.name;
        if (!c.leaves) {
            EXPECT_EQ(responder.requests()[0].text, QString::fromStdString(InvalidInputError().what()));
            // After a refused leave the whole text is selected and the focus colour is shown
            // again, ready to be typed over.
            EXPECT_EQ(edit->selectedText(), edit->text()) << c.name; // to be typed over
            EXPECT_EQ(base(edit), TTamborelCustomMaskEdit::focusColor()) << c.name;
        }
        // Cleared so the next case starts with no handler, because this lambda captures `calls`
        // and `c`, which belong to this iteration.
        edit->OnValidate = nullptr;
    }
}

TEST_F(MaskEditForm, ContextMenuPastesThroughTheMaskInTheCurrentLanguage)
{
    // The current language is switched to French so that the menu captions come out in French.
    l10n::LanguageManager::instance().setCurrent(l10n::French);
    edit->setEditMask("!9999-99-99;1; ");
    edit->setCursorPosition(0);
    // Eight digits with no separators: pasted through the mask they fill the digit positions in
    // order and the dashes come from the mask, giving a 4-2-2 layout.
    QApplication::clipboard()->setText("20040105");
    QStringList captions;
    // Runs when the window named EditContextMenu is shown: it records the captions, triggers the
    // French paste action and closes the menu, so the menu returns and sendEvent can finish.
    ui::WindowShownHook hook("EditContextMenu", [&](QWidget* window) {
        auto* menu = qobject_cast<QMenu*>(window);
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                captions << a->text();
        for (QAction* a : menu->actions())
            if (a->text() == "Coller")
                a->trigger();
        menu->close();
    });
    // Sending a mouse-reason context-menu event directly reaches the edit's menu handling without
    // a real right-click.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(edit, &event);
    EXPECT_EQ(hook.timesRun(), 1);
    EXPECT_EQ(captions, (QStringList{"Couper", "Copier", "Coller", "Supprimer", QString::fromUtf8("Tout sélectionner")}));
    EXPECT_EQ(edit->text(), "2004-01-05");
    // A paste counts as a user change, so the modified flag is set.
    EXPECT_TRUE(edit->isModified());
}
