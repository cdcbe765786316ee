#pragma once
// TAgingForm: the selection form of the aging of accounts, for clients or suppliers: the report date,
// the range, the "older than" choice among the company's periods, the due-date, subsequent-rows,
// comments, zero-balance and detailed options; for clients also the territory, the order and the
// address. What tells the two forms apart is data (AgingFormSetup).
#include "reportform/ReportModuleForm.h"

#include "outside/common/ReportLookups.h"

#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace tamdesk::subledger {
enum class Side;
}

namespace tamdesk::arap {

struct AgingPeriods;

struct AgingFormSetup {
    const char* formName;
    int helpContext;
    l10n::Text dateCaption;
    outside::CodeList codes;
    const char* fromName;
    l10n::Text fromCaption;
    const char* toName;
    l10n::Text toCaption;
    const char* commentsName;
    l10n::Text commentsCaption;
    l10n::Text zeroBalanceCaption;
    l10n::Text exportCaption;
    l10n::Text printScreenHint;
    bool clients; // receivables: the territory, the order and the address; the walk stops on check boxes too
    // Print with the print dialog asked for shows the print dialog before the range is checked, so
    // a range the wrong way round is emptied after the dialog.
    bool printerSetUpBeforeRange;
};

const AgingFormSetup& clientAgingForm();
const AgingFormSetup& supplierAgingForm();

class TAgingForm : public reportform::TReportModuleForm {
public:
    TAgingForm(kit::ModuleInstance& module, const AgingFormSetup& setup);
    ~TAgingForm() override;

protected:
    std::unique_ptr<reportform::ReportDocument> buildReport() override;
    void beforePrint(bool setUpAsked) override;
    void fillSelection() override;

private:
    subledger::Side side() const;
    // The report date typed; a refusal says so, puts the focus on the date and stops the action.
    QDate typedReportDate();
    bool rangeInOrder() const;
    // A range typed the wrong way round empties both edits, puts the focus on From and stops.
    void checkRange();

    const AgingFormSetup& setup_;
    std::unique_ptr<AgingPeriods> periods_;
    kit::TTamborelMaskEdit* report_date;
    QLineEdit* from_;
    QLineEdit* to_;
    QLineEdit* Terr_sele = nullptr;
    std::vector<QRadioButton*> olderThan_;
    QRadioButton* bySalesrep_ = nullptr;
    QCheckBox* Client_address = nullptr;
    QCheckBox* use_du_date;
    QCheckBox* Include_subsequent;
    QCheckBox* comments_;
    QCheckBox* zerobalance;
    QCheckBox* Detailed_report;
};

} // namespace tamdesk::arap
