/*
 * Tries a program name: empty always passes; otherwise it must match the identifier pattern and
 * differ, ignoring case, from every listed name.
 */
#include "ProgramName.h"

#include <QRegularExpression>

namespace tamdesk::sysmgr {

bool programNameAllowed(const QString& name, const QStringList& ownerComponents)
{
    if (name.isEmpty())
        return true;
    static const QRegularExpression identifier("^[A-Za-z_][A-Za-z0-9_]*$");
    return identifier.match(name).hasMatch() && !ownerComponents.contains(name, Qt::CaseInsensitive);
}

} // namespace tamdesk::sysmgr
