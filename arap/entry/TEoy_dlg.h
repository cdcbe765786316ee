#pragma once
// TEoy_dlg: tells that the general ledger's year end has not been done, so no entry is possible.
#include "l10n/Text.h"

#include <QDialog>

namespace tamdesk::arap {

class TEoy_dlg : public QDialog {
    Q_OBJECT
public:
    TEoy_dlg(l10n::Text caption, QWidget* parent);
};

} // namespace tamdesk::arap
