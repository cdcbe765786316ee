#pragma once
// TEoy_dlg: tells that the general ledger's year end has not been done, so no entry is possible.
#include "l10n/Text.h"

#include <QDialog>

namespace tamdesk::arap {

class TEoy_dlg : public QDialog {
public:
    // The notice that the general ledger's year end is pending, in the wording of the entry.
    static constexpr l10n::Text pendingYearEnd{"The end of year procedure for the G/L \nmodule has not been performed.  ",
                                               "La procédure de fin d'année pour le \nGrand Livre n'a pas été effectuée."};

    TEoy_dlg(l10n::Text caption, QWidget* parent, l10n::Text notice = pendingYearEnd);
};

} // namespace tamdesk::arap
