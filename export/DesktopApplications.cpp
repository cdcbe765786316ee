/*
 * Supplies the DesktopApplications the export uses: a replacement set through
 * installDesktopApplications when there is one, otherwise a built-in one that asks xdg-mime for
 * the default application of a MIME type and opens files through QDesktopServices.
 */
#include "export/DesktopApplications.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace tamdesk::exporting {

namespace {

class Desktop : public DesktopApplications {
public:
    bool hasApplicationFor(const QString& mimeType) const override
    {
        const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        if (xdgMime.isEmpty())
            return false;
        QProcess query;
        query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
        // A query that does not finish within three seconds, or that exits with an error, counts
        // as no application, and so does an empty answer.
        if (!query.waitForFinished(3000) || query.exitCode() != 0)
            return false;
        return !query.readAllStandardOutput().trimmed().isEmpty();
    }

    bool open(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

DesktopApplications* installed = nullptr;

} // namespace

DesktopApplications& desktopApplications()
{
    static Desktop desktop;
    return installed ? *installed : desktop;
}

void installDesktopApplications(DesktopApplications* applications)
{
    installed = applications;
}

} // namespace tamdesk::exporting
