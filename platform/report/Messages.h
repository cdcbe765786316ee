#pragma once
// The report engine's own messages, in the current language.
#include <QString>

namespace tamdesk::report {

QString nothingToPrintMessage();
QString cannotWriteFileMessage(const QString& fileName, const QString& reason);
QString noSuchPrinterMessage(int index);
// Why a PDF file could not be written whole when its painted pages could not be put together.
QString pagesNotAssembledReason();

} // namespace tamdesk::report
