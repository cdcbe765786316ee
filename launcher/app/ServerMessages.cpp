/*
 * Details come only from a storage failure, as its first engine entry's text, trimmed; any other
 * error gives empty text.
 */
#include "ServerMessages.h"

#include "core/Error.h"

namespace tamdesk::launcher {

QString serverDetails(const std::exception& error)
{
    const auto* engine = dynamic_cast<const db::EDBEngineError*>(&error);
    if (!engine || engine->errors().front().errorCode != int(db::ErrorCode::StorageFailure))
        return {};
    return QString::fromStdString(engine->errors().front().message).trimmed();
}

} // namespace tamdesk::launcher
