#pragma once
// Tmz43_frm: the selection of the register of invoices, orders or quotes: the type, the ranges of
// clients and numbers, current or history, detailed or summary, the ship-to address, client order.
#include "TDocumentSelectionForm.h"

class QCheckBox;
class QLineEdit;

namespace tamdesk::inv {

class Tmz43_frm : public TDocumentSelectionForm {
public:
    explicit Tmz43_frm(kit::ModuleInstance& module);

protected:
    std::unique_ptr<reportform::ReportDocument> buildSelectedReport() override;

private:
    QLineEdit* FromClient;
    QLineEdit* ToClient;
    QLineEdit* FromNumber;
    QLineEdit* ToNumber;
    QCheckBox* chkCurrent;
    QCheckBox* chkDetail;
    QCheckBox* chkShipTo;
    QCheckBox* CheckBox1;
};

} // namespace tamdesk::inv
