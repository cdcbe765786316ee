#pragma once
// The header fields of the entry form: written from a document's header (a loaded order or quote)
// and read back into the header a save takes.
#include "DocumentInProgress.h"
#include "LineRules.h"

#include <array>

class QComboBox;
class QPlainTextEdit;

namespace tamdesk::kit {
class TTamborelMaskEdit;
}

namespace tamdesk::inv {

class HeaderFields {
public:
    struct Controls {
        kit::TTamborelMaskEdit* Client_code;
        std::array<kit::TTamborelMaskEdit*, 8> shipTo; // in the header's order on the form
        kit::TTamborelMaskEdit* Fahdr_date;
        kit::TTamborelMaskEdit* Fahdr_du_date;
        kit::TTamborelMaskEdit* Fahdr_po;
        QComboBox* Fahdr_slsm;
        QComboBox* Fahdr_terms;
        kit::TTamborelMaskEdit* Fahdr_ship_via;
        kit::TTamborelMaskEdit* Fahdr_date_shp;
        QPlainTextEdit* Fahdr_memo;
    };

    explicit HeaderFields(const Controls& controls) : ui_(controls) {}

    void show(const DocumentHeader& header);
    // The document as typed: the fields it keeps unshown, the fields of the form, the lines' totals.
    DocumentHeader read(const DocumentInProgress& document, const DocumentTotals& totals) const;

private:
    Controls ui_;
};

} // namespace tamdesk::inv
