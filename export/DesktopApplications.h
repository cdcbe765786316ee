#pragma once
// What the desktop offers for a file type: whether it has an application for it, and opening a
// file with that application. Tests install their own, so that no application is ever started.
#include <QString>

namespace tamdesk::exporting {

class DesktopApplications {
public:
    virtual ~DesktopApplications() = default;
    virtual bool hasApplicationFor(const QString& mimeType) const = 0;
    // False when the desktop could not open it.
    virtual bool open(const QString& path) = 0;
};

// The installed one, or the desktop's own (xdg-mime's default application, opened through the
// desktop services).
DesktopApplications& desktopApplications();
// Installs `applications` (nullptr: the desktop's own again); the caller keeps it alive.
void installDesktopApplications(DesktopApplications* applications);

} // namespace tamdesk::exporting
