#pragma once
// The QApplication of a GUI test process (offscreen platform), made on first use.
#include <QApplication>

namespace tamdesk::kit::test {

inline QApplication& guiApp()
{
    static int argc = 1;
    static char name[] = "kit_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

} // namespace tamdesk::kit::test
