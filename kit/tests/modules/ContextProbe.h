#pragma once
// Test module libraries export ReceivedContext so that a test can see what their entry received.
#include "kit/core/LinkSection.h"

namespace tamdesk::kit::test {

struct ContextProbe {
    TLinkSection received;
    int calls = 0;
};

using ReceivedContextEntry = const ContextProbe& (*)();

} // namespace tamdesk::kit::test
