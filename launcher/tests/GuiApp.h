#pragma once
// The application object of a launcher test process (offscreen platform), made on first use and
// never destroyed: destroying it among the exit handlers would meet Qt globals already gone.
#include "ui/Application.h"

namespace tamdesk::launcher::test {

inline ui::Application& guiApp()
{
    static int argc = 1;
    static char name[] = "launcher_tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new ui::Application(argc, argv);
    return *app;
}

} // namespace tamdesk::launcher::test
