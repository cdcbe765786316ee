#pragma once
// Starts the outside program of a Tools entry: without a shell and without arguments, from the
// entry's folder, the program folder or the PATH, in that order, with the entry's folder as its
// working folder. The launcher's own working folder never changes.
#include <QString>

namespace tamdesk::launcher {

struct ProgramStart {
    bool started = false;
    QString message; // why it was not started, in the current language
};

// `program` may carry a Windows ".exe" suffix, which is dropped.
ProgramStart startToolsProgram(const QString& program, const QString& directory, const QString& programFolder);

} // namespace tamdesk::launcher
