#pragma once
// The field code of a live field (page number, page count, date, time) as word processors read it
// in both .docx and .rtf documents; each sink escapes it for its own file.
#include "l10n/FormatSettings.h"
#include "report/ReportItem.h"

#include <QString>

namespace tamdesk::exporting {

QString fieldCode(report::SystemData kind, const l10n::FormatSettings& formats);

} // namespace tamdesk::exporting
