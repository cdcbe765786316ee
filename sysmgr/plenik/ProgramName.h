#pragma once
// The program name of a Tools entry names the launcher's menu item of that entry, so it must be
// usable as a component name: empty, or a letter or underscore followed by letters, digits and
// underscores, and not the name (in any case) of a component of the trial's owner.
#include <QString>
#include <QStringList>

namespace tamdesk::sysmgr {

bool programNameAllowed(const QString& name, const QStringList& ownerComponents);

} // namespace tamdesk::sysmgr
