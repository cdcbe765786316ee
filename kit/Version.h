#pragma once
// The version text of the suite, shown in the modules' status bars.
#include <QString>

namespace tamdesk::kit {

// The project's version ("0.1.0"), the same for every program and library of one build.
QString GetFileVersion();

} // namespace tamdesk::kit
