/*
 * Finds an outside program by bare name and starts it detached. findToolsProgram searches the
 * given folder, then the program folder, then the PATH, and returns either an absolute path or a
 * message. startToolsProgram runs that lookup, checks the working folder and starts the process
 * with no arguments. It turns each failure into a message in the current language.
 */
#include "kit/ProgramStarter.h"

#include "l10n/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace tamdesk::kit {

namespace {

QString executableIn(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return {};
    const QFileInfo file(QDir(folder).filePath(name));
    // Only a regular file the user may execute counts. A folder or a non-executable file gives an
    // empty string, so the search goes on.
    return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}

} // namespace

ProgramLookup findToolsProgram(const QString& program, const QString& directory, const QString& programFolder)
{
    QString name = program;
    // "Tool.EXE" becomes "Tool"; messages still quote the name as given.
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    // A bare name only: a folder in it would reach outside the places searched.
    QString path;
    if (!name.isEmpty() && !name.contains(u'/')) {
        path = executableIn(directory, name);
        if (path.isEmpty())
            path = executableIn(programFolder, name);
        if (path.isEmpty())
            path = QStandardPaths::findExecutable(name);
    }
    // A file of that name in the given folder that no search accepted is reported as not
    // executable rather than not found.
    if (path.isEmpty() && !name.isEmpty() && !directory.isEmpty() && QFileInfo(QDir(directory).filePath(name)).isFile())
        return {{}, l10n::text("The program %1 cannot be run: it is not executable.",
                               "Le programme %1 ne peut pas être exécuté : il n'est pas exécutable.")
                        .arg(program)};
    if (path.isEmpty())
        return {{}, l10n::text("The program %1 cannot be found.", "Le programme %1 est introuvable.").arg(program)};
    return {path, {}};
}

ProgramStart startToolsProgram(const QString& program, const QString& directory, const QString& programFolder)
{
    const ProgramLookup found = findToolsProgram(program, directory, programFolder);
    if (found.path.isEmpty())
        return {false, found.message};
    // An empty folder passes this test, and QProcess then starts the program in the caller's
    // working folder.
    if (!directory.isEmpty() && !QFileInfo(directory).isDir())
        return {false, l10n::text("The folder %1 cannot be entered.", "Impossible d'entrer dans le dossier %1.").arg(directory)};
    if (!QProcess::startDetached(found.path, {}, directory))
        return {false, l10n::text("The program %1 cannot be started.", "Impossible de démarrer le programme %1.").arg(program)};
    return {true, {}};
}

} // namespace tamdesk::kit
