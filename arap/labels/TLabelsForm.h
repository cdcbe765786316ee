#pragma once
// TLabelsForm: the selection form of the mailing labels, for clients or suppliers: the ranges, the
// territory pattern and the minimum balance, the line of each item and the two sizes of a label.
// The format typed is saved at Exit when "Save the label format" is checked, and offered again at
// the next call.
#include "LabelKind.h"
#include "LabelRules.h"

#include "reportform/ReportModuleForm.h"

#include "outside/common/ReportLookups.h"

#include <vector>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace tamdesk::arap {

// What tells the two label forms apart besides their kind.
struct LabelFormSetup {
    const LabelKind& kind;
    const char* formName;
    int helpContext;
    l10n::Text caption;
    outside::CodeList codes;
    outside::CodeList territories;
    const char* fromName;
    l10n::Text fromCaption;
    const char* toName;
    l10n::Text toCaption;
};

const LabelFormSetup& clientLabelForm();
const LabelFormSetup& supplierLabelForm();

class TLabelsForm : public reportform::TReportModuleForm {
public:
    TLabelsForm(kit::ModuleInstance& module, const LabelFormSetup& setup);

    void applyCaptions() override;

protected:
    std::unique_ptr<reportform::ReportDocument> buildReport() override;
    void fillSelection() override;
    void closeModule() override;

private:
    void addLineEdits();
    // The line typed for each item; a refused one says so, puts the focus on its edit and stops.
    std::vector<std::optional<int>> typedLines();
    // A size typed; with `noneAllowed` (saving the format) an empty edit or 0 is 0.
    int typedSize(QLineEdit* edit, const LabelSize& size, int most, bool noneAllowed);
    [[noreturn]] void refuse(QLineEdit* edit, const QString& message);
    // The company whose clients or suppliers get labels.
    db::Database& parties();

    const LabelFormSetup& setup_;
    QRadioButton* bySalesman_ = nullptr;
    QLineEdit* from_;
    QLineEdit* to_;
    QLineEdit* FromSalesman = nullptr;
    QLineEdit* ToSalesman = nullptr;
    QLineEdit* Terr;
    QLineEdit* Balances;
    QCheckBox* chkSave;
    std::vector<QLineEdit*> lineEdits_; // one per item of the kind
    QLineEdit* NumberColumnAccross;
    QLineEdit* NumberLines;
    std::vector<ItemState> states_; // what the last run printed
    std::unique_ptr<db::Database> company_; // when the format lives in the data root
};

} // namespace tamdesk::arap
