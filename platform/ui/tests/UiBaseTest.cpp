/*
 * Checks the UI base layer against one shared Application. It covers guarded's routing of errors,
 * the message shown when no handler is set, and exceptions stopped in event dispatch. It also
 * covers the extension saveFileName adds, scripted dialog answers, real message boxes driven
 * through WindowShownHook, and the settable Clock.
 */
#include "ui/Application.h"
#include "ui/Clock.h"
#include "ui/DialogResponder.h"
#include "ui/Guard.h"
#include "ui/WindowShownHook.h"

#include "l10n/LanguageManager.h"

#include <QApplication>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace tamdesk;
using namespace tamdesk::ui;
using l10n::MsgButton;

namespace {

// Qt needs argc and argv to stay valid for the application's whole life, so they live at file
// scope rather than in SetUpTestSuite.
int argc = 1;
char arg0[] = "ui_tests";
char* argv[] = {arg0, nullptr};

struct UiBase : ::testing::Test {
    static void SetUpTestSuite()
    {
        // Qt allows one application per process, so it is made only when none exists yet and is
        // kept for every later suite.
        if (!QApplication::instance())
            new Application(argc, argv);
    }
    void TearDown() override
    {
        // Resetting the handler and the language after each test keeps one test's French or
        // handler from changing what the next test expects.
        setExceptionHandler({});
        l10n::LanguageManager::instance().setCurrent(l10n::English);
    }
};

// An object whose event handler throws, as a faulty slot body would.
class Throwing : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("boom in handler");
        return QObject::event(e);
    }
};

} // namespace

TEST_F(UiBase, GuardRoutesErrorsToTheHandlerAndDropsSilentAborts)
{
    struct Case {
        const char* name;
        std::function<void()> body;
        bool handlerThrowsAbort;
        int expectedHandled;
        bool expectedOk;
    };
    // Each row gives the body guarded runs, whether the handler itself throws SilentAbort, the
    // expected handler calls and guarded's expected result. For example, a runtime error reaches
    // the handler once and guarded returns false, while a SilentAbort skips the handler yet still
    // returns false.
    const Case cases[] = {
        {"no error", [] {}, false, 0, true},
        {"runtime error", [] { throw std::runtime_error("x"); }, false, 1, false},
        {"silent abort", [] { throw SilentAbort(); }, false, 0, false},
        {"handler re-raises a silent abort", [] { throw std::logic_error("y"); }, true, 1, false},
    };
    for (const auto& c : cases) {
        ScriptedResponder responder; // a default box would show here: none may
        int handled = 0;
        setExceptionHandler([&](std::exception_ptr) {
            ++handled;
            if (c.handlerThrowsAbort)
                throw SilentAbort();
        });
        EXPECT_EQ(guarded(c.body), c.expectedOk) << c.name;
        EXPECT_EQ(handled, c.expectedHandled) << c.name;
        // With a handler set, or on a silent abort, no message box may be requested.
        EXPECT_TRUE(responder.requests().empty()) << c.name;
    }
}

TEST_F(UiBase, WithoutHandlerTheErrorIsShownInTheCurrentLanguage)
{
    l10n::LanguageManager::instance().setCurrent(l10n::French);
    ScriptedResponder responder;
    // Two answers are queued: one for the error box guarded shows because no handler is set, one
    // for showMessage.
    responder.thenButton(MsgButton::Ok);
    responder.thenButton(MsgButton::Ok);
    guarded([] { throw std::runtime_error("Disque plein"); });
    showMessage(QStringLiteral("Disque plein"));
    ASSERT_EQ(responder.requests().size(), 2u);
    EXPECT_EQ(responder.requests()[0].text, "Disque plein");
    // An error met and the same text told as a message carry one title, the program's name.
    EXPECT_EQ(responder.requests()[0].title, QApplication::applicationDisplayName());
    EXPECT_EQ(responder.requests()[1].title, responder.requests()[0].title);
    EXPECT_EQ(responder.unanswered(), 0);
}

TEST_F(UiBase, ApplicationNotifyStopsAnExceptionEscapingAnEventHandler)
{
    std::string seen;
    setExceptionHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            seen = ex.what();
        }
    });
    Throwing target;
    // Posting and then processing the event makes the throw happen inside event dispatch, where
    // only the application's notify stands between it and the event loop.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, "boom in handler");
}

// A name saved without an extension under a filter of one extension is given it; a name with an
// extension, or a filter of none or several, keeps the name as chosen.
TEST_F(UiBase, AFileSavedWithoutAnExtensionGetsTheFiltersOne)
{
    // Take "/tmp/v1.2/invoice": its only dot is in a directory name, so it counts as having no
    // extension and gets ".pdf". "Invoice.PDF" already has one, whatever its case, and keeps it.
    // An empty choice stays empty.
    const struct {
        const char* chosen;
        const char* filter;
        const char* saved;
    } cases[] = {
        {"/tmp/invoice-1", "PDF (*.pdf)", "/tmp/invoice-1.pdf"},
        {"/tmp/invoice-1", "*.pdf", "/tmp/invoice-1.pdf"},
        {"/tmp/invoice-1.pdf", "PDF (*.pdf)", "/tmp/invoice-1.pdf"},
        {"/tmp/Invoice.PDF", "PDF (*.pdf)", "/tmp/Invoice.PDF"},
        {"/tmp/v1.2/invoice", "PDF (*.pdf)", "/tmp/v1.2/invoice.pdf"},
        {"/tmp/list", "Text (*.txt *.csv)", "/tmp/list"},
        {"/tmp/list", "", "/tmp/list"},
        {"", "PDF (*.pdf)", ""},
    };
    for (const auto& c : cases) {
        ScriptedResponder responder;
        responder.thenFile(c.chosen);
        EXPECT_EQ(saveFileName(nullptr, "Save", "", c.filter), c.saved) << c.chosen << " " << c.filter;
    }
}

TEST_F(UiBase, ResponderAnswersConfirmationsAndRecordsTheirButtons)
{
    ScriptedResponder responder;
    // Answers are consumed in call order: Ok answers confirm, No answers question, the file
    // answers the save dialog, and false answers the printer setup.
    responder.thenButton(MsgButton::Ok).thenButton(MsgButton::No).thenFile("/tmp/x.pdf").thenPrinter(false);
    EXPECT_TRUE(confirm("Delete record?"));
    EXPECT_FALSE(question("Post now?"));
    EXPECT_EQ(saveFileName(nullptr, "Export", "", "*.pdf"), "/tmp/x.pdf");
    QPrinter printer;
    EXPECT_FALSE(printerSetup(printer));
    // All four scripted answers were used up.
    EXPECT_EQ(responder.pending(), 0u);
    // An unscripted dialog is answered as if closed, and counted.
    EXPECT_EQ(messageDlg("Again?", DialogType::Warning, {MsgButton::Yes, MsgButton::No}), MsgButton::No);
    EXPECT_EQ(messageDlg("Retry?", DialogType::Warning, {MsgButton::Abort, MsgButton::Retry}), MsgButton::Retry);
    EXPECT_EQ(responder.unanswered(), 2);

    const auto& r = responder.requests();
    // Six requests in all, four scripted and two unanswered. Confirm offers Ok/Cancel under the
    // title Confirmation, and question offers Yes/No.
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].buttons, (std::vector{MsgButton::Ok, MsgButton::Cancel}));
    EXPECT_EQ(r[0].title, "Confirmation");
    EXPECT_EQ(r[1].buttons, (std::vector{MsgButton::Yes, MsgButton::No}));
    EXPECT_EQ(r[2].kind, DialogRequest::Kind::SaveFile);
}

TEST_F(UiBase, RealMessageBoxIsCaptionedInFrenchAndDrivenThroughTheShownHook)
{
    l10n::LanguageManager::instance().setCurrent(l10n::French);
    QStringList captions;
    QString title;
    // The hook runs once the box's modal loop is running, so clicking Réessayer ends messageDlg's
    // wait with Retry.
    WindowShownHook hook("MessageDlg", [&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            captions << b->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QString::fromUtf8("Réessayer"))
                b->click();
    });
    const MsgButton chosen = messageDlg("Enregistrement verrouillé", DialogType::Warning,
                                        {MsgButton::Abort, MsgButton::Retry});
    EXPECT_EQ(chosen, MsgButton::Retry);
    EXPECT_EQ(hook.timesRun(), 1);
    EXPECT_EQ(title, "Attention");
    // Sorting makes the check independent of the order the box lays its buttons out in.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"Abandonner", QString::fromUtf8("Réessayer")}));
}

// A box given its own title shows that title instead of its type's.
TEST_F(UiBase, AMessageBoxTakesTheTitleItIsGiven)
{
    QString title;
    WindowShownHook hook("MessageDlg", [&](QWidget* window) {
        title = window->windowTitle();
        // Clicking the first button only closes the box; the test checks the title alone.
        qobject_cast<QMessageBox*>(window)->buttons().front()->click();
    });
    messageDlg("This will remove all data files from the disk", DialogType::Confirmation,
               {MsgButton::Ok, MsgButton::Cancel}, "Delete a company");
    EXPECT_EQ(title, "Delete a company");
    // The given title also reaches the request a scripted responder records.
    ScriptedResponder responder;
    messageDlg("Text", DialogType::Confirmation, {MsgButton::Ok}, "Own title");
    EXPECT_EQ(responder.requests().front().title, "Own title");
}

TEST_F(UiBase, ClockCanBeSetAdvancedAndReleased)
{
    const QDateTime fixed(QDate(2004, 1, 5), QTime(9, 0));
    Clock::set(fixed);
    EXPECT_EQ(Clock::now(), fixed);
    // advance adds milliseconds to the set time: 09:00 plus 2500 ms is 09:00:02.5, still on the
    // same day for today().
    Clock::advance(2500);
    EXPECT_EQ(Clock::now(), fixed.addMSecs(2500));
    EXPECT_EQ(Clock::today(), QDate(2004, 1, 5));
    Clock::release();
    EXPECT_FALSE(Clock::isSet());
    // Once released, now follows the system clock, checked to within five seconds of it.
    EXPECT_LE(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())), 5);
}
