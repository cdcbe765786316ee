#pragma once
// TDocumentSelectionForm: the selection form of the invoicing reports. On the report-module
// template it adds the document type (invoice, order or quote) and From/To pairs of clients,
// document numbers and products, each edit with its list on a search button and F2. Print, Preview
// and Export first check the pairs in the order they were added: the first pair whose From lies
// after a To that is not empty is emptied, its From edit takes the focus and the action stops,
// with no message.
#include "reportform/ReportModuleForm.h"

#include "outside/common/ReportLookups.h"

#include <string>
#include <vector>

class QRadioButton;

namespace tamdesk::inv {

class TDocumentSelectionForm : public reportform::TReportModuleForm {
public:
    // "1" invoice, "2" order, "3" quote: the item chosen in the type group.
    std::string documentType() const;

protected:
    TDocumentSelectionForm(kit::ModuleInstance& module, const char* objectName, const Frame& frame);

    // The radio group of document types: its items in the order invoice, order, quote (a module
    // may offer only the first ones), the first one chosen.
    std::vector<QRadioButton*> addDocumentTypes(const char* name, l10n::Text title,
                                                std::initializer_list<l10n::Text> choices);

    struct RangeEdit {
        const char* name;
        l10n::Text label;
        const char* buttonName;
    };
    struct Range {
        QLineEdit* from;
        QLineEdit* to;
    };
    // How a pair takes part in the range check: as typed, with the blanks around its texts left
    // out (document numbers, where the report leaves them out too), or not at all.
    enum class RangeCheck { AsTyped, Trimmed, None };
    // A From/To pair over one list of codes; document lists offer the chosen type's documents.
    Range addRange(outside::CodeList list, RangeEdit from, RangeEdit to, RangeCheck check = RangeCheck::AsTyped);

    // The module's report from the selection, once the pairs passed the range check.
    virtual std::unique_ptr<reportform::ReportDocument> buildSelectedReport() = 0;

private:
    struct CheckedRange {
        Range edits;
        RangeCheck check;
    };
    std::unique_ptr<reportform::ReportDocument> buildReport() final;
    void checkRanges();

    std::vector<QRadioButton*> types_;
    std::vector<CheckedRange> ranges_;
};

} // namespace tamdesk::inv
