#pragma once
// Tmz42_frm2: says that a payment distribution does not add up to the invoice total.
#include "TEoy_dlg.h"

#include "l10n/Text.h"

namespace tamdesk::inv {

class Tmz42_frm2 : public arap::TEoy_dlg {
public:
    static constexpr l10n::Text caption{"Wrong total", "Total erroné"};
    static constexpr l10n::Text notice{"Please distribute the entire \ninvoice total.",
                                       "Veuillez distribuer le montant \ntotal de la facture."};

    explicit Tmz42_frm2(QWidget* parent = nullptr);
};

} // namespace tamdesk::inv
