#pragma once
// Trn59_frm: the definitions of the ledger the selector names, the criteria of that ledger, and
// the report built from the chosen definition for print, preview and export.
#include "export/ReportModuleForm.h"

#include "UserReport.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

namespace tamdesk::gl {

class Trn59_dm;

class Trn59_frm : public exporting::TReportModuleForm {
    Q_OBJECT
public:
    Trn59_frm(kit::ModuleInstance& module, Trn59_dm& dm);

protected:
    void activateModule() override;
    std::unique_ptr<exporting::ReportDocument> buildReport() override;
    void closeModule() override;

private:
    void fillList();
    ReportCriteria criteria() const;

    Trn59_dm& dm_;
    ReportDomain domain_;
    QTableWidget* DBGrid1;
    QLineEdit* fromCode_ = nullptr;
    QLineEdit* toCode_ = nullptr;
    QComboBox* Accnt_type = nullptr;
    QLineEdit* whichTerritory_ = nullptr;
    QCheckBox* printZeroBalance_ = nullptr;
    QComboBox* sort_ = nullptr;
};

} // namespace tamdesk::gl
