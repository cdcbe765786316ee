#pragma once
// The work the engine's SQLite statements did in this process: their virtual machine steps, which
// grow with the rows each statement visits. Tests compare it where they would otherwise time.
#include <cstdint>

namespace tamdesk::db {

std::int64_t sqliteStepsRun();

} // namespace tamdesk::db
