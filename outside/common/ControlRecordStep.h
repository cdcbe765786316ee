#pragma once
// The window of an outside period-end procedure (ControlRecordRun.h): it says where the control
// record stood when it opened; Proceed asks for confirmation and runs the step from what it showed,
// then the module ends. A step that cannot run says why and changes nothing, and the window stays.
#include "ControlRecordRun.h"

#include "kit/ModuleInstance.h"

namespace tamdesk::outside {

// The body of the step's module (TAMDESK_MODULE, the handler installed after the forms): the
// step's form.
void createControlRecordStep(kit::ModuleInstance& module, const ControlRecordStep& step);

} // namespace tamdesk::outside
