#pragma once
// What a launcher test module saw of its calls; read by the tests through the export LauncherProbe.
#include "kit/LinkSection.h"

namespace tamdesk::launcher::test {

struct ModuleProbe {
    kit::TLinkSection received;
    int calls = 0;
};

} // namespace tamdesk::launcher::test
