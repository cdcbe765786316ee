#pragma once
// Tmz46_frm: the selection of the list of documents by product: the type, and the ranges of
// clients, line codes, item codes and document numbers, whose captions follow the type.
#include "TDocumentSelectionForm.h"

class QLabel;
class QLineEdit;

namespace tamdesk::inv {

class Tmz46_frm : public TDocumentSelectionForm {
public:
    explicit Tmz46_frm(kit::ModuleInstance& module);

protected:
    std::unique_ptr<reportform::ReportDocument> buildSelectedReport() override;

private:
    void Print_sortClick();
    // The captions of the document numbers: as the form opens, then "From " and "To " with the type.
    QString numberCaption(bool from) const;
    void captionNumbers();

    Range clients_;
    Range lineCodes_;
    Range itemCodes_;
    Range numbers_;
    QLabel* fromNumberLabel_;
    QLabel* toNumberLabel_;
    bool typeChosen_ = false;
};

} // namespace tamdesk::inv
