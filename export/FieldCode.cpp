/*
 * Maps a live field kind to its word-processor field instruction, spaces around it included.
 */
#include "export/FieldCode.h"

namespace tamdesk::exporting {

QString fieldCode(report::SystemData kind, const l10n::FormatSettings& formats)
{
    switch (kind) {
    case report::SystemData::PageCount:
        return QStringLiteral(" NUMPAGES ");
    case report::SystemData::Date:
        // The date picture is built from the short date format, with m upper-cased and D and Y
        // lower-cased. For example, DD/mm/YYYY becomes dd/MM/yyyy.
        return QStringLiteral(" DATE \\@ \"")
               + QString(formats.shortDateFormat).replace(u'm', u'M').replace(u'D', u'd').replace(u'Y', u'y')
               + QStringLiteral("\" ");
    case report::SystemData::Time:
        return QStringLiteral(" TIME \\@ \"h:mm AM/PM\" ");
    case report::SystemData::PageNumber:
    // Page number and page-of-pages fall through to the PAGE field below.
    case report::SystemData::PageOfPages:
        break;
    }
    return QStringLiteral(" PAGE ");
}

} // namespace tamdesk::exporting
