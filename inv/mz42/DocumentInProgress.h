#pragma once
// The document being typed as the parts of the entry form share it: its kind, whether one is open,
// the client whose defaults the header took, and the fields of the header the form shows nowhere.
#include "DocumentRecords.h"

#include <string>

namespace tamdesk::inv {

struct DocumentInProgress {
    std::string type; // "1" invoice, "2" order, "3" quote, "4" reprint
    bool open = false;
    std::string client; // whose defaults were copied last
    DocumentHeader header;
};

} // namespace tamdesk::inv
