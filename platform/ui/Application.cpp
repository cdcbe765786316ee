/*
 * Application subclass whose notify wraps every event delivery: focus events are delivered inside
 * a FocusChange scope, and an exception thrown during delivery goes to handleException instead of
 * propagating into Qt.
 */
#include "ui/Application.h"
#include "ui/FocusChange.h"
#include "ui/Guard.h"

#include <optional>

namespace tamdesk::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    std::optional<FocusChange> moving;
    if (const QEvent::Type type = event->type();
        type == QEvent::FocusIn || type == QEvent::FocusOut || type == QEvent::FocusAboutToChange)
        moving.emplace();
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleException(std::current_exception());
        // false tells Qt the event was not handled.
        return false;
    }
}

} // namespace tamdesk::ui
