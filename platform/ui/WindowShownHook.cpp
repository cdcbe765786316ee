/*
 * Watches every event the application delivers. When a top-level widget with the given object name
 * is shown, it runs the stored action on that window from a zero-delay timer. The constructor
 * installs the filter on the application, and the destructor removes it if the application still
 * exists.
 */
#include "ui/WindowShownHook.h"
#include "ui/Guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tamdesk::ui {

WindowShownHook::WindowShownHook(QString objectName, std::function<void(QWidget*)> action)
    : objectName_(std::move(objectName)), action_(std::move(action))
{
    QCoreApplication::instance()->installEventFilter(this);
}

WindowShownHook::~WindowShownHook()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool WindowShownHook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType() && watched->objectName() == objectName_) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow()) {
            // Queued, so that the window's own modal loop is running when the action acts in it.
            QPointer<QWidget> window(widget);
            // The timer's context is the hook, so destroying the hook first cancels the call. The
            // QPointer catches a window deleted before the timer fires.
            QTimer::singleShot(0, this, [this, window] {
                if (window) {
                    // The run is counted before the action, so an action that throws still counts
                    // once.
                    ++timesRun_;
                    guarded([&] { action_(window); });
                }
            });
        }
    }
    // The filter never consumes the event, so the Show still reaches the window.
    return false;
}

} // namespace tamdesk::ui
