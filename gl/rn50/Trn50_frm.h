#pragma once
// Trn50_frm: the financial statements' selection: the statement, the presentation date, the period
// and the companies added together, each kept by its number. Print and Preview print the statement
// through the report template; "To Clipboard" puts it on the clipboard, the only action that touches
// the clipboard. A company with a password is read only once its password is given. The template
// opens the company with its control record and the data root beside it.
#include "StatementRun.h"

#include "reportform/ReportModuleForm.h"

#include <memory>
#include <vector>

class QLineEdit;
class QListWidget;
class QTableWidget;
class QTextDocument;

namespace tamdesk::kit {
class TTamborelMaskEdit;
}

namespace tamdesk::gl {

class Trn50_frm : public reportform::TReportModuleForm {
public:
    explicit Trn50_frm(kit::ModuleInstance& module);

protected:
    void fillSelection() override;
    std::unique_ptr<reportform::ReportDocument> buildReport() override;

private:
    // The chosen statement filled from the checked companies; nothing when there is nothing to print.
    std::unique_ptr<QTextDocument> runChosenStatement();
    StatementChoice choice() const;
    bool mayOpen(int company);
    void Button3Click();

    std::vector<StatementCompany> companies_;
    int usersCompany_ = 0;
    QTableWidget* DBGrid1;
    kit::TTamborelMaskEdit* Pres_date;
    QLineEdit* Period;
    QListWidget* Company_list;
    QPushButton* Button3;
};

} // namespace tamdesk::gl
