#pragma once
// The report engine's own messages, in the current language.
#include <QString>

namespace tamdesk::report {

QString nothingToPrintMessage();
QString cannotWriteFileMessage(const QString& fileName, const QString& reason);
QString noSuchPrinterMessage(int index);

} // namespace tamdesk::report
