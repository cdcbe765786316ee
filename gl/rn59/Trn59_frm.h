#pragma once
// Trn59_frm: the definitions of the ledger the selector names, the criteria of that ledger on their
// own page, and the report built from the chosen definition for print, preview and export. The
// template opens the company the report reads and, beside it, the data root with the definitions.
#include "reportform/ReportModuleForm.h"

#include "UserReport.h"

#include "db/Dataset.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

namespace tamdesk::kit {
class TTamborelMaskEdit;
}

namespace tamdesk::gl {

class Trn59_frm : public reportform::TReportModuleForm {
public:
    explicit Trn59_frm(kit::ModuleInstance& module);

protected:
    void fillSelection() override;
    std::unique_ptr<reportform::ReportDocument> buildReport() override;
    void afterRun() override;
    void closeModule() override;
    QString helpFileName() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addAccountCriteria();
    void addPartyCriteria(bool clients);
    void addEmployeeCriteria();
    kit::TTamborelMaskEdit* addCriteriaDate(const char* name, l10n::Text label);
    void fillList();
    void PageControl1Change(int index);
    ReportCriteria criteria() const;

    ReportDomain domain_;
    db::Dataset Table1{dataRootDatabase()}; // the definitions of the domain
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
