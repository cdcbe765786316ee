#include "kit/Version.h"

namespace tamdesk::kit {

QString GetFileVersion()
{
    return QStringLiteral(TAMDESK_VERSION);
}

} // namespace tamdesk::kit
