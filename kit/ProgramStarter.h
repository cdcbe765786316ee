#pragma once
// Starts an outside program (a Tools entry, the cash-flow program): without a shell and without
// arguments, found in its own folder, the program folder or the PATH, in that order, with its own
// folder as its working folder. The caller's working folder never changes.
#include <QString>

namespace tamdesk::kit {

struct ProgramStart {
    bool started = false;
    QString message; // why it was not started, in the current language
};

struct ProgramLookup {
    QString path;    // absolute; empty when not found
    QString message; // why not, in the current language
};

// Where the program would be started from. `program` may carry a Windows ".exe" suffix, which is
// dropped.
ProgramLookup findToolsProgram(const QString& program, const QString& directory, const QString& programFolder);
ProgramStart startToolsProgram(const QString& program, const QString& directory, const QString& programFolder);

} // namespace tamdesk::kit
