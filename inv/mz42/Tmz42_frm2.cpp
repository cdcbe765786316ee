#include "Tmz42_frm2.h"

namespace tamdesk::inv {

// The entry's one-button notice, under this dialog's own name.
Tmz42_frm2::Tmz42_frm2(QWidget* parent) : TEoy_dlg(caption, parent, notice)
{
    setObjectName("Tmz42_frm2");
}

} // namespace tamdesk::inv
