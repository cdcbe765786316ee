#pragma once
// Tkv49_frm2: the list of the cheque supplier's invoices with a balance; a double click or Enter
// on one adds a line paying it, unless the cheque already pays it.
#include <QDialog>

namespace tamdesk::kit {
class TTamborelDBGrid;
}

namespace tamdesk::ap {

class Tkv49_dm;

class Tkv49_frm2 : public QDialog {
public:
    Tkv49_frm2(Tkv49_dm& dm, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DBGrid1DblClick();

    Tkv49_dm& dm_;
    kit::TTamborelDBGrid* DBGrid1;
};

} // namespace tamdesk::ap
