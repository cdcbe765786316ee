#include "ReceiptPosting.h"

#include <stdexcept>

namespace tamdesk::subledger {

void postReceipt(db::Database&, const ReceiptEntry&, int, kitcore::LockWait&)
{
    throw std::logic_error("not yet");
}

} // namespace tamdesk::subledger
