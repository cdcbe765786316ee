#pragma once
// The kit's masked edit as forms place it (not bound to data).
#include "kit/TTamborelCustomMaskEdit.h"

namespace tamdesk::kit {

class TTamborelMaskEdit : public TTamborelCustomMaskEdit {
    Q_OBJECT
public:
    using TTamborelCustomMaskEdit::TTamborelCustomMaskEdit;
};

} // namespace tamdesk::kit
