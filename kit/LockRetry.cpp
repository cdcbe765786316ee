/*
 * Runs a database operation again each time the error form reports that it met a lock, with
 * DialogLockWait giving kitcore::LockWait its clock, pause and keep-waiting question. A pause runs
 * a local event loop under an application-wide filter that swallows keyboard, mouse, wheel,
 * context-menu and touch events, so windows repaint and timers fire while nothing can be clicked.
 */
#include "kit/LockRetry.h"

#include "kit/ErrorForm.h"

#include "l10n/Text.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace tamdesk::kit {

namespace {

// Drops the user's input to every window while it lives; painting and timers go on.
class InputBlocker : public QObject {
public:
    // On the application object the filter sees the events of every window before their targets;
    // the destructor removes it, so the blocking ends with the scope.
    InputBlocker() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

std::int64_t DialogLockWait::nowMs()
{
    return ui::Clock::now().toMSecsSinceEpoch();
}

void DialogLockWait::pause(int milliseconds)
{
    // A clock set by a test moves on at once instead of waiting.
    if (ui::Clock::isSet()) {
        ui::Clock::advance(milliseconds);
        return;
    }
    // Without an application object there is no event loop to run, so the thread sleeps instead.
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(milliseconds));
        return;
    }
    InputBlocker blocker;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool DialogLockWait::keepWaiting()
{
    return ui::question(l10n::text("This record is locked by another user. Keep waiting?",
                                   "Cet enregistrement est verrouillé par un autre usager. Continuer d'attendre?"));
}

void RetryWhileLocked(TErrorForm& errorForm, const std::function<void()>& operation, const LockWaitPolicy& policy)
{
    DialogLockWait wait(policy);
    wait.start();
    for (;;) {
        // The flag is cleared before each attempt, so a Locked left by the previous attempt cannot
        // loop by itself. Every exception goes to the error form, and only the flag it leaves
        // decides whether to retry.
        errorForm.ResetErrorFlag();
        try {
            operation();
        } catch (...) {
            errorForm.HandleException(std::current_exception());
        }
        if (errorForm.GetErrorFlag() != TErrorForm::Locked)
            return;
        wait.afterConflict();
    }
}

} // namespace tamdesk::kit
