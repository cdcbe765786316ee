#pragma once
// The application object of every program of the suite. Its notify() is the last line of the
// guard: an exception that escaped a handler is handled there instead of unwinding through Qt. It
// also marks each focus event's delivery as a focus change (ui/FocusChange.h).
#include <QApplication>

namespace tamdesk::ui {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tamdesk::ui
