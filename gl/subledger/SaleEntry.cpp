/*
 * Builds the refusal exception, keeping the message both as QString and as what() text.
 */
#include "SaleEntry.h"

namespace tamdesk::subledger {

SaleRefused::SaleRefused(QString message, EntryField field, int row)
    : std::runtime_error(message.toStdString()), message_(std::move(message)), field_(field), row_(row)
{
}

} // namespace tamdesk::subledger
