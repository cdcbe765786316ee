#pragma once
// The twelve month names of a language, that fill a new table of periods.
#include <QStringList>

namespace tamdesk::sysmgr {

QStringList monthNames(int language);

} // namespace tamdesk::sysmgr
