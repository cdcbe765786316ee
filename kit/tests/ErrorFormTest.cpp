// The error form's handling of failures and the lock-retry loop built on its retry flag.
#include "kit/ErrorForm.h"
#include "kit/LockRetry.h"

#include "GuiApp.h"
#include "TempDir.h"

#include "core/Error.h"
#include "l10n/LanguageManager.h"
#include "ui/Clock.h"
#include "ui/DialogResponder.h"
#include "ui/Guard.h"
#include "ui/WindowShownHook.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <stdexcept>

namespace tamdesk::kit {
namespace {

using db::EDBEngineError;
using db::ErrorCode;
using l10n::MsgButton;

// The three texts the error form displays, from its category, code and message boxes.
struct Shown {
    QString category, code, message;
};

// Records what the error form shows and closes it.
class ErrorFormWatch {
public:
    // The hook runs when a window named ErrorForm is shown. It copies the three boxes into shown
    // and clicks Button1, so the form closes and the code under test carries on.
    ErrorFormWatch()
        : hook_("ErrorForm", [this](QWidget* form) {
              shown.push_back({form->findChild<QLineEdit*>("ErrCat")->text(),
                               form->findChild<QLineEdit*>("ErrCode")->text(),
                               form->findChild<QPlainTextEdit*>("ErrMess")->toPlainText()});
              form->findChild<QAbstractButton*>("Button1")->click();
          })
    {
    }
    std::vector<Shown> shown;

private:
    ui::WindowShownHook hook_;
};

// The clock is set so that retry timings come from ui::Clock. TearDown releases it and puts
// English back, because one test switches the language to French.
class ErrorFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::Clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    }
    void TearDown() override
    {
        ui::Clock::release();
        l10n::LanguageManager::instance().setCurrent(l10n::English);
    }
    QApplication& app = test::guiApp();
    TErrorForm errorForm;
};

// A record lock, a busy database, or a lock as the last error added with with() only sets the flag
// to Locked. A lock beneath another error is shown with both messages joined by a newline. Any
// other exception shows "xxxxx" as its category and code. Each case that shows a form, or a
// SilentAbort, ends by raising SilentAbort.
TEST_F(ErrorFormTest, HandleExceptionSortsFailures)
{
    struct Case {
        const char* name;
        std::exception_ptr error;
        bool locked;            // the retry flag ends at Locked, nothing shown
        bool silentAbortRaised; // the running event is abandoned
        std::optional<Shown> shown;
    };
    const Case cases[] = {
        {"record lock", std::make_exception_ptr(EDBEngineError(ErrorCode::RecordLocked, "locked")), true, false, {}},
        {"busy database", std::make_exception_ptr(EDBEngineError(ErrorCode::DatabaseBusy, "busy")), true, false, {}},
        {"lock on top of the stack",
         std::make_exception_ptr(EDBEngineError(ErrorCode::StorageFailure, "io").with(ErrorCode::RecordLocked, "locked")),
         true, false, {}},
        {"key violation", std::make_exception_ptr(EDBEngineError(ErrorCode::KeyViolation, "duplicate key")), false, true,
         Shown{"38", "1", "duplicate key"}},
        {"lock beneath another error",
         std::make_exception_ptr(EDBEngineError(ErrorCode::RecordLocked, "locked").with(ErrorCode::RecordChanged, "gone")),
         false, true, Shown{"34", "1", "locked\ngone"}},
        {"other exception", std::make_exception_ptr(std::invalid_argument("not a number")), false, true,
         Shown{"xxxxx", "xxxxx", "not a number"}},
        {"silent abort", std::make_exception_ptr(ui::SilentAbort()), false, true, {}},
    };
    for (const Case& c : cases) {
        // A fresh watch for each case, so shown counts only that case's forms.
        ErrorFormWatch watch;
        // Each case starts from Idle, so a Locked flag from the case before cannot carry over.
        errorForm.ResetErrorFlag();
        bool aborted = false;
        try {
            errorForm.HandleException(c.error);
        } catch (const ui::SilentAbort&) {
            aborted = true;
        }
        EXPECT_EQ(errorForm.GetErrorFlag(), c.locked ? TErrorForm::Locked : TErrorForm::Idle) << c.name;
        EXPECT_EQ(aborted, c.silentAbortRaised) << c.name;
        ASSERT_EQ(watch.shown.size(), c.shown ? 1u : 0u) << c.name;
        if (c.shown) {
            EXPECT_EQ(watch.shown[0].category, c.shown->category) << c.name;
            EXPECT_EQ(watch.shown[0].code, c.shown->code) << c.name;
            EXPECT_EQ(watch.shown[0].message, c.shown->message) << c.name;
        }
    }
}

TEST_F(ErrorFormTest, PrinterButtonPrintsTheFormsImage)
{
    tamdesk::test::TempDir folder;
    const QString pdf = QString::fromStdString((folder / "error.pdf").string());
    ui::ScriptedResponder responder; // no printer on a test machine: the image goes to a PDF file
    responder.thenFile(pdf);
    // BitBtn1 prints and Button1 then closes the form. The responder's file answers the request
    // for a file to print into.
    ui::WindowShownHook hook("ErrorForm", [](QWidget* form) {
        form->findChild<QAbstractButton*>("BitBtn1")->click();
        form->findChild<QAbstractButton*>("Button1")->click();
    });
    errorForm.ShowError("33", "1", "disk full");
    // The first four bytes of the file must be the PDF signature.
    std::ifstream file(pdf.toStdString());
    std::string magic(4, '\0');
    file.read(magic.data(), 4);
    EXPECT_EQ(magic, "%PDF");
}

// An operation that meets a lock a given number of times, noting the clock at every attempt.
struct LockedOperation {
    // Attempts still to throw. A negative count never reaches zero, so every attempt throws.
    int locksLeft;
    std::vector<QDateTime> attempts;
    // Notes the time, then throws while locks remain. With locksLeft 2, attempts one and two throw
    // and the third returns, which gives locks + 1 attempts.
    void operator()()
    {
        attempts.push_back(ui::Clock::now());
        if (locksLeft != 0) {
            if (locksLeft > 0)
                --locksLeft;
            throw EDBEngineError(ErrorCode::RecordLocked, "locked");
        }
    }
};

TEST_F(ErrorFormTest, RetryEndsAtTheFirstAttemptWithoutALockAndSpacesAttemptsOut)
{
    ui::ScriptedResponder responder;
    for (const int locks : {0, 1, 2, 6}) {
        LockedOperation operation{locks, {}};
        // std::ref makes the loop call this very object, so its attempts can be read afterwards.
        RetryWhileLocked(errorForm, std::ref(operation));
        ASSERT_EQ(static_cast<int>(operation.attempts.size()), locks + 1) << locks;
        // Each gap between consecutive attempts must lie between 5 and 300 milliseconds.
        for (size_t i = 1; i < operation.attempts.size(); ++i) {
            const qint64 gap = operation.attempts[i - 1].msecsTo(operation.attempts[i]);
            EXPECT_GE(gap, 5) << "attempt " << i;
            EXPECT_LE(gap, 300) << "attempt " << i;
        }
        EXPECT_EQ(errorForm.GetErrorFlag(), TErrorForm::Idle);
    }
    EXPECT_TRUE(responder.requests().empty()) << "a short wait asks nothing";
}

TEST_F(ErrorFormTest, ALongWaitAsksWhetherToKeepWaiting)
{
    // French, so the question's text is checked in that language.
    l10n::LanguageManager::instance().setCurrent(l10n::French);
    ui::ScriptedResponder responder;
    // The first question gets Yes, the second gets No, and No ends the loop with SilentAbort.
    responder.thenButton(MsgButton::Yes).thenButton(MsgButton::No);
    LockedOperation operation{-1, {}}; // never released
    EXPECT_THROW(RetryWhileLocked(errorForm, std::ref(operation)), ui::SilentAbort);

    ASSERT_EQ(responder.requests().size(), 2u);
    EXPECT_EQ(responder.requests()[0].text,
              "Cet enregistrement est verrouillé par un autre usager. Continuer d'attendre?");
    // Measured from the first attempt to the last.
    const qint64 waited = operation.attempts.front().msecsTo(operation.attempts.back());
    EXPECT_GE(waited, 6000) << "asked after three seconds, then three more";
    EXPECT_LE(waited, 6600);
}

TEST_F(ErrorFormTest, KeepWaitingThenTheLockIsReleased)
{
    ui::ScriptedResponder responder;
    responder.thenButton(MsgButton::Yes);
    // Twenty locks give 21 attempts. The lock is released after the single Yes and before a second
    // question is due.
    LockedOperation operation{20, {}};
    RetryWhileLocked(errorForm, std::ref(operation));
    EXPECT_EQ(operation.attempts.size(), 21u);
    EXPECT_EQ(responder.requests().size(), 1u);
}

// A failure other than a lock is tried once. Its message is shown on the error form and the loop
// leaves with SilentAbort.
TEST_F(ErrorFormTest, RetryStopsAtOnceOnAnyOtherFailure)
{
    ErrorFormWatch watch;
    int attempts = 0;
    EXPECT_THROW(RetryWhileLocked(errorForm,
                                  [&] {
                                      ++attempts;
                                      throw EDBEngineError(ErrorCode::StorageFailure, "rollback failed");
                                  }),
                 ui::SilentAbort);
    EXPECT_EQ(attempts, 1);
    ASSERT_EQ(watch.shown.size(), 1u);
    EXPECT_EQ(watch.shown[0].message, "rollback failed");
}

} // namespace
} // namespace tamdesk::kit

namespace tamdesk::kit {
namespace {

// A window that counts its paintings.
class PaintedWindow : public QWidget {
public:
    int paints = 0;

protected:
    // Counts each paint event and draws nothing.
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Uses the real clock, so the loop truly pauses. While it waits, paint events must still be
// handled, but a click or key meant for Post must never reach the button.
TEST_F(ErrorFormTest, WaitingRepaintsTheWindowButTakesNoInput)
{
    ui::Clock::release(); // real pauses
    PaintedWindow window;
    window.resize(200, 80);
    auto* post = new QPushButton("Post", &window);
    window.show();
    // Waits until the window is shown and its first paints are done, so that paintsBefore is a
    // settled baseline.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    int clicks = 0;
    QObject::connect(post, &QPushButton::clicked, [&] { ++clicks; });
    const int paintsBefore = window.paints;
    int attempts = 0;
    RetryWhileLocked(errorForm, [&] {
        // The events are posted only during the first attempt. Attempts one to three throw and the
        // fourth returns.
        if (++attempts == 1) {
            // While the operation waits, the window is to be repainted and the user presses Post.
            window.update();
            const QPointF centre = QRectF(post->rect()).center();
            // A press and release at the button's centre, then a Space key: both the mouse and the
            // keyboard ways of pressing it.
            for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(post, new QMouseEvent(type, centre, post->mapToGlobal(centre),
                                                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(post, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
        }
        if (attempts < 4)
            throw EDBEngineError(ErrorCode::RecordLocked, "locked");
    });
    EXPECT_GT(window.paints, paintsBefore) << "the window froze while waiting";
    // Any input still queued would be delivered now, so zero clicks means it was dropped during
    // the wait.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0) << "input given during the wait was taken";
    // A direct click is counted, which shows the connection itself works.
    post->click();
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace tamdesk::kit
