#pragma once
// Trn59_frm: the definitions of the ledger the selector names, the criteria of that ledger on their
// own page, and the report built from the chosen definition for print, preview and export.
#include "reportform/ReportModuleForm.h"

#include "UserReport.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

namespace tamdesk::kit {
class TTamborelMaskEdit;
}

namespace tamdesk::gl {

class Trn59_dm;

class Trn59_frm : public reportform::TReportModuleForm {
    Q_OBJECT
public:
    Trn59_frm(kit::ModuleInstance& module, Trn59_dm& dm);

    void applyCaptions() override;

protected:
    void activateModule() override;
    std::unique_ptr<reportform::ReportDocument> buildReport() override;
    void afterRun() override;
    void closeModule() override;
    QString helpFileName() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addAccountCriteria();
    void addPartyCriteria(bool clients);
    void addEmployeeCriteria();
    kit::TTamborelMaskEdit* addDateField(const char* name, l10n::Text label);
    void fillList();
    void PageControl1Change(int index);
    ReportCriteria criteria() const;

    Trn59_dm& dm_;
    ReportDomain domain_;
    QTableWidget* DBGrid1;
    QWidget* criteriaPage_ = nullptr;
    QLineEdit* fromCode_ = nullptr;
    QLineEdit* toCode_ = nullptr;
    QComboBox* Accnt_type = nullptr;
    QLineEdit* whichTerritory_ = nullptr;
    QLineEdit* From_salesrep = nullptr;
    QLineEdit* To_salesrep = nullptr;
    kit::TTamborelMaskEdit* fromLastDate_ = nullptr;
    kit::TTamborelMaskEdit* toLastDate_ = nullptr;
    QCheckBox* dateRange_ = nullptr;
    QLineEdit* fromYtd_ = nullptr;
    QLineEdit* toYtd_ = nullptr;
    kit::TTamborelMaskEdit* agingDate_ = nullptr;
    QCheckBox* printZeroBalance_ = nullptr;
    QComboBox* sort_ = nullptr;
};

} // namespace tamdesk::gl
