#pragma once
// A cell's display format (export/CellValue.h, in the spreadsheet notation "#,##0.00",
// "\"$\"#,##0.00;(\"$\"#,##0.00)", "dd\/mm\/yyyy") as an OpenDocument data style: a number style
// or a date style, with a second style and a map for a negative section.
#include <QByteArray>
#include <QString>

namespace tamdesk::exporting {

// The data style's XML, named `name`; a negative section adds a style named `name` + "P0" that
// shows the positive values.
QByteArray odfDataStyle(const QString& format, const QByteArray& name);

} // namespace tamdesk::exporting
