#pragma once
// The application object of a GUI test process (offscreen platform), made on first use.
#include "ui/Application.h"

namespace tamdesk::kit::test {

// Never destroyed: Qt's own statics are gone by the time a static application would be.
inline QApplication& guiApp()
{
    static int argc = 1;
    static char name[] = "kit_tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new ui::Application(argc, argv);
    return *app;
}

} // namespace tamdesk::kit::test
