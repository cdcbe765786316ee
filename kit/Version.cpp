/*
 * Maps both version keys to the build's TAMDESK_VERSION text and ProductName to a fixed name;
 * GetFileVersion asks for FileVersion.
 */
#include "kit/Version.h"

namespace tamdesk::kit {

QString GetVersionInfo(const QString& key)
{
    if (key == QLatin1String("FileVersion") || key == QLatin1String("ProductVersion"))
        return QStringLiteral(TAMDESK_VERSION);
    if (key == QLatin1String("ProductName"))
        return QStringLiteral("Tamdesk");
    return {};
}

QString GetFileVersion()
{
    return GetVersionInfo(QStringLiteral("FileVersion"));
}

} // namespace tamdesk::kit
