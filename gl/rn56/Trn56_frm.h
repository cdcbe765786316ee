#pragma once
// Trn56_frm: the entries of the tax report: the five tax accounts and the two period ranges,
// remembered per company after every run.
#include "reportform/ReportModuleForm.h"

#include <array>

class QLineEdit;

namespace tamdesk::gl {

struct TaxSelection;

class Trn56_frm : public reportform::TReportModuleForm {
public:
    explicit Trn56_frm(kit::ModuleInstance& module);

protected:
    void fillSelection() override;
    std::unique_ptr<reportform::ReportDocument> buildReport() override;
    void afterRun() override;
    bool stopsOn(const QWidget* widget) const override;

private:
    TaxSelection typedEntries() const;
    QLineEdit* addPeriodRange(const char* fromName, const char* toName, l10n::Text caption, QLineEdit*& to);

    void applyInternationalWording();

    bool neutral_ = false;
    QLineEdit* gst_in;
    QLineEdit* qst_in;
    QLineEdit* Gst_out;
    QLineEdit* Qst_out;
    QLineEdit* Gst_Paid;
    QLineEdit* Gst_from_period;
    QLineEdit* Gst_To_Period;
    QLineEdit* Qst_from_period;
    QLineEdit* Qst_To_Period;
};

} // namespace tamdesk::gl
