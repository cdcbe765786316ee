#pragma once
// Tmz44_frm: the selection of the shipping labels: invoice or order labels, the number range, the
// line each setting prints on and the two sizes of a label. The layout is read from the company
// as the form opens and saved at Exit when "Save the label format" is checked.
#include "LabelSettings.h"
#include "TDocumentSelectionForm.h"

#include <map>

class QCheckBox;
class QLineEdit;

namespace tamdesk::inv {

class Tmz44_frm : public TDocumentSelectionForm {
public:
    explicit Tmz44_frm(kit::ModuleInstance& module);

protected:
    std::unique_ptr<reportform::ReportDocument> buildSelectedReport() override;
    void fillSelection() override;
    void closeModule() override;
    void applyNeutralCaptions() override;

private:
    void addLayoutEdits();
    // The number range's captions name the type chosen.
    QString numberCaption(bool from) const;
    // The lines as typed, an empty edit as 0; a text that is no line is refused.
    LabelLines typedLines();
    // A size as typed; a text that is no size is refused, and so is an empty one unless `emptyAs0`.
    int typedSize(QLineEdit* edit, const arap::LabelSize& size, int most, bool emptyAs0);

    Range numbers_;
    std::map<int, QLineEdit*> lineEdits_; // by setting code
    QLineEdit* NumberColumnAccross = nullptr;
    QLineEdit* NumberLines = nullptr;
    QCheckBox* chkSave = nullptr;
};

} // namespace tamdesk::inv
