#pragma once
// What a launcher test module saw of its calls; read by the tests through the export LauncherProbe.
// ModuleProbe.cpp records each call and hands it to the module's own moduleAction.
#include "kit/core/LinkSection.h"

namespace tamdesk::launcher::test {

struct ModuleProbe {
    kit::TLinkSection received;
    int calls = 0;
};

// What the module does with a recorded call; its result is what ShowDllForm returns.
int moduleAction(const kit::TLinkSection& link);

} // namespace tamdesk::launcher::test
