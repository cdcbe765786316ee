#pragma once
// The stand-ins for the outside period-end procedures: each changes the current company's control
// record (ctrl.DB) in one small step. Its form says where the record stands; Proceed asks for
// confirmation, takes the record's lock (waiting as the kit's lock-retry protocol says), checks the
// freshly read record again and writes the change in one transaction, then the module ends. A step
// that cannot run on the record says why and changes nothing.
#include "kit/ModuleInstance.h"

#include "l10n/Text.h"

#include <QString>

#include <functional>

namespace tamdesk::db {
class Dataset;
}

namespace tamdesk::outside {

struct ControlRecordStep {
    const char* formName; // object name of the main form
    l10n::Text caption;
    // Where the record stands, shown on the form.
    std::function<QString(const db::Dataset& ctrl)> describe;
    // Why the step cannot run on the record; empty when it can.
    std::function<QString(const db::Dataset& ctrl)> refusal;
    std::function<QString(const db::Dataset& ctrl)> question;
    // Sets the step's fields of the record, which is in edit.
    std::function<void(db::Dataset& ctrl)> apply;
};

// The body of the step's module (TAMDESK_MODULE, the handler installed after the forms): the
// step's form.
void createControlRecordStep(kit::ModuleInstance& module, const ControlRecordStep& step);

} // namespace tamdesk::outside
